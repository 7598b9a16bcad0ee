<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hant" sourcelanguage="zh_CN">
<context>
    <name>Sorvek</name>
    <message>
        <source>欢迎使用 Sorvek</source>
        <translation>歡迎使用 Sorvek</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>最大文件</source>
        <translation>最大檔案</translation>
    </message>
    <message>
        <source>看清磁盘空间，安心清理</source>
        <translation>看清磁碟空間，安心清理</translation>
    </message>
    <message>
        <source>云同步</source>
        <translation>雲端同步</translation>
    </message>
    <message>
        <source>Windows 分区</source>
        <translation>Windows 分割區</translation>
    </message>
    <message>
        <source>SMB 网络卷</source>
        <translation>SMB 網路卷宗</translation>
    </message>
    <message>
        <source>AFP 网络卷</source>
        <translation>AFP 網路卷宗</translation>
    </message>
    <message>
        <source>NFS 网络卷</source>
        <translation>NFS 網路卷宗</translation>
    </message>
    <message>
        <source>WebDAV 卷</source>
        <translation>WebDAV 卷宗</translation>
    </message>
    <message>
        <source>刚刚</source>
        <translation>剛剛</translation>
    </message>
    <message>
        <source>%lld 分钟前</source>
        <translation>%lld 分鐘前</translation>
    </message>
    <message>
        <source>%lld 小时前</source>
        <translation>%lld 小時前</translation>
    </message>
    <message>
        <source>昨天 %@</source>
        <translation>昨天 %@</translation>
    </message>
    <message>
        <source>%lld 天前</source>
        <translation>%lld 天前</translation>
    </message>
    <message>
        <source>应用程序</source>
        <translation type="vanished">應用程式</translation>
    </message>
    <message>
        <source>照片</source>
        <translation type="vanished">照片</translation>
    </message>
    <message>
        <source>视频</source>
        <translation type="vanished">影片</translation>
    </message>
    <message>
        <source>系统</source>
        <translation type="vanished">系統</translation>
    </message>
    <message>
        <source>文档</source>
        <translation type="vanished">文件</translation>
    </message>
    <message>
        <source>开发</source>
        <translation type="vanished">開發</translation>
    </message>
    <message>
        <source>压缩 / 镜像</source>
        <translation type="vanished">壓縮 / 映像檔</translation>
    </message>
    <message>
        <source>其他</source>
        <translation type="vanished">其他</translation>
    </message>
    <message>
        <source>❌ 渲染失败</source>
        <translation type="vanished">❌ 渲染失敗</translation>
    </message>
    <message>
        <source>❌ 编码 PNG 失败</source>
        <translation type="vanished">❌ 編碼 PNG 失敗</translation>
    </message>
    <message>
        <source>❌ 写文件失败：</source>
        <translation type="vanished">❌ 寫入檔案失敗：</translation>
    </message>
    <message>
        <source>用法: --smoke-preview &lt;文件A&gt; &lt;文件B&gt;</source>
        <translation type="vanished">用法: --smoke-preview &lt;檔案A&gt; &lt;檔案B&gt;</translation>
    </message>
    <message>
        <source> 等</source>
        <translation type="vanished"> 等</translation>
    </message>
    <message>
        <source>%@ 模拟器缓存</source>
        <translation type="vanished">%@ 模擬器快取</translation>
    </message>
    <message>
        <source>%@（%@）模拟器缓存</source>
        <translation type="vanished">%@（%@）模擬器快取</translation>
    </message>
    <message>
        <source>·%lld 个近期活跃项目已自动排除</source>
        <translation type="vanished">·%lld 個近期活躍項目已自動排除</translation>
    </message>
    <message>
        <source>、</source>
        <translation type="vanished">、</translation>
    </message>
    <message>
        <source>创意软件</source>
        <translation type="vanished">創意軟體</translation>
    </message>
    <message>
        <source>安全可删</source>
        <translation type="vanished">安全可刪</translation>
    </message>
    <message>
        <source>已默认选中</source>
        <translation type="vanished">已預設選取</translation>
    </message>
    <message>
        <source>建议检查</source>
        <translation type="vanished">建議檢查</translation>
    </message>
    <message>
        <source>开发工具</source>
        <translation type="vanished">開發工具</translation>
    </message>
    <message>
        <source>操作未完成，请重试</source>
        <translation type="vanished">操作未完成，請重試</translation>
    </message>
    <message>
        <source>概览</source>
        <translation type="vanished">概覽</translation>
    </message>
    <message>
        <source>浏览器</source>
        <translation type="vanished">瀏覽器</translation>
    </message>
    <message>
        <source>清理建议</source>
        <translation type="vanished">清理建議</translation>
    </message>
    <message>
        <source>特权助手</source>
        <translation type="vanished">特權輔助程式</translation>
    </message>
    <message>
        <source>登录代理</source>
        <translation type="vanished">登入代理程式</translation>
    </message>
    <message>
        <source>系统守护进程</source>
        <translation type="vanished">系統常駐程式</translation>
    </message>
    <message>
        <source>通讯</source>
        <translation type="vanished">通訊</translation>
    </message>
    <message>
        <source>需手动确认</source>
        <translation type="vanished">需手動確認</translation>
    </message>
    <message>
        <source>Sorvek 反馈</source>
        <translation type="vanished">Sorvek 意見回饋</translation>
    </message>
    <message>
        <source>好</source>
        <translation type="vanished">好</translation>
    </message>
    <message>
        <source>已把支持邮箱 %@ 复制到剪贴板,可粘贴到浏览器或任意邮件 app 里使用。</source>
        <translation type="vanished">已把支援信箱 %@ 拷貝到剪貼簿，可貼到瀏覽器或任何郵件 app 中使用。</translation>
    </message>
    <message>
        <source>没找到默认邮件客户端</source>
        <translation type="vanished">找不到預設郵件用戶端</translation>
    </message>
    <message>
        <source>请在下方描述你的反馈或问题(可中英文均可):</source>
        <translation type="vanished">請在下方描述你的意見或問題（中英文皆可）：</translation>
    </message>
    <message>
        <source>其他 (%lld 项)</source>
        <translation type="vanished">其他 (%lld 項)</translation>
    </message>
    <message>
        <source>%@ · 占 %@</source>
        <translation type="vanished">%@ · 佔 %@</translation>
    </message>
    <message>
        <source>较小项目已合并 · 点击展开列表</source>
        <translation type="vanished">較小項目已合併 · 點擊展開列表</translation>
    </message>
    <message>
        <source>屏幕有点脏?</source>
        <translation type="vanished">螢幕有點髒?</translation>
    </message>
    <message>
        <source>不限修改时间</source>
        <translation type="vanished">不限修改時間</translation>
    </message>
    <message>
        <source>不限大小</source>
        <translation type="vanished">不限大小</translation>
    </message>
    <message>
        <source>手动</source>
        <translation type="vanished">手動</translation>
    </message>
    <message>
        <source>打开上次位置</source>
        <translation type="vanished">開啟上次位置</translation>
    </message>
    <message>
        <source>显示概览</source>
        <translation type="vanished">顯示概覽</translation>
    </message>
    <message>
        <source>每周一次</source>
        <translation type="vanished">每週一次</translation>
    </message>
    <message>
        <source>每天一次</source>
        <translation type="vanished">每天一次</translation>
    </message>
    <message>
        <source>每月一次</source>
        <translation type="vanished">每月一次</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation type="vanished">淺色</translation>
    </message>
    <message>
        <source>深色</source>
        <translation type="vanished">深色</translation>
    </message>
    <message>
        <source>自动扫描</source>
        <translation type="vanished">自動掃描</translation>
    </message>
    <message>
        <source>至少 %@</source>
        <translation type="vanished">至少 %@</translation>
    </message>
    <message>
        <source>超过 %lld 天未修改</source>
        <translation type="vanished">超過 %lld 天未修改</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation type="vanished">跟隨系統</translation>
    </message>
    <message>
        <source>包含改进与修复。</source>
        <translation type="vanished">包含改進與修正。</translation>
    </message>
    <message>
        <source>Sorvek 正从只读的磁盘映像（DMG）中运行。</source>
        <translation type="vanished">Sorvek 正從唯讀的位置執行。</translation>
    </message>
    <message>
        <source>没有权限写入 %@。</source>
        <translation type="vanished">沒有權限寫入 %@。</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation type="vanished">稍後</translation>
    </message>
    <message>
        <source>上次更新没有完成</source>
        <translation type="vanished">上次更新沒有完成</translation>
    </message>
    <message>
        <source>Sorvek 无法替换自己所在位置的应用包（可能是从 DMG 直接运行，或没有写入权限）。请把 Sorvek 拖到「应用程序」文件夹后再试，或从下载页手动更新。</source>
        <translation type="vanished">Sorvek 無法替換自己所在位置的應用程式（可能從唯讀位置執行，或沒有寫入權限）。請把 Sorvek 移到你可寫入的資料夾後再試，或從下載頁手動更新。</translation>
    </message>
    <message>
        <source>检查更新失败</source>
        <translation type="vanished">檢查更新失敗</translation>
    </message>
    <message>
        <source>暂时无法连接更新服务器，请稍后再试。</source>
        <translation type="vanished">暫時無法連線更新伺服器，請稍後再試。</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation type="vanished">已是最新版本</translation>
    </message>
    <message>
        <source>Sorvek %@ 已是最新。</source>
        <translation type="vanished">Sorvek %@ 已是最新。</translation>
    </message>
    <message>
        <source>发现新版本 Sorvek %@</source>
        <translation type="vanished">發現新版本 Sorvek %@</translation>
    </message>
    <message>
        <source>请先把 Sorvek 拖到「应用程序」文件夹再更新，或从下载页手动下载新版。</source>
        <translation type="vanished">請先把 Sorvek 移到你可寫入的資料夾再更新，或從下載頁手動下載新版。</translation>
    </message>
    <message>
        <source>打开下载页</source>
        <translation type="vanished">開啟下載頁</translation>
    </message>
    <message>
        <source>下载并安装</source>
        <translation type="vanished">下載並安裝</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation type="vanished">下載失敗</translation>
    </message>
    <message>
        <source>无法下载更新包，已为你打开下载页。</source>
        <translation type="vanished">無法下載更新套件，已為你開啟下載頁。</translation>
    </message>
    <message>
        <source>更新包无效</source>
        <translation type="vanished">更新套件無效</translation>
    </message>
    <message>
        <source>无法读取更新包，已为你打开下载页。</source>
        <translation type="vanished">無法讀取更新套件，已為你開啟下載頁。</translation>
    </message>
    <message>
        <source>更新被拒绝</source>
        <translation type="vanished">更新被拒絕</translation>
    </message>
    <message>
        <source>下载的更新包签名不符（非预期开发者），已中止安装以保护你的安全。</source>
        <translation type="vanished">下載的更新套件簽章不符（非預期開發者），已中止安裝以保護你的安全。</translation>
    </message>
    <message>
        <source>更新包与公告的版本或应用身份不符，已中止安装。</source>
        <translation type="vanished">更新套件與公告的版本或應用程式身分不符，已中止安裝。</translation>
    </message>
    <message>
        <source>安装失败</source>
        <translation type="vanished">安裝失敗</translation>
    </message>
    <message>
        <source>无法准备更新文件，已为你打开下载页。</source>
        <translation type="vanished">無法準備更新檔案，已為你開啟下載頁。</translation>
    </message>
    <message>
        <source>无法完成替换，已为你打开下载页。</source>
        <translation type="vanished">無法完成替換，已為你開啟下載頁。</translation>
    </message>
    <message>
        <source>查看这 %lld 项</source>
        <translation type="vanished">查看這 %lld 項</translation>
    </message>
    <message>
        <source>在 Finder 中打开此文件夹</source>
        <translation type="vanished">在檔案管理員中開啟此資料夾</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation type="vanished">快速預覽</translation>
    </message>
    <message>
        <source>在 Finder 中显示</source>
        <translation type="vanished">在檔案管理員中顯示</translation>
    </message>
    <message>
        <source>进入此文件夹</source>
        <translation type="vanished">進入此資料夾</translation>
    </message>
    <message>
        <source>移到废纸篓</source>
        <translation type="vanished">移到垃圾桶</translation>
    </message>
</context>
</TS>
