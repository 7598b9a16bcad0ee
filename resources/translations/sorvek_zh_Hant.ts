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
        <source>AFP 网络卷</source>
        <translation type="vanished">AFP 網路卷宗</translation>
    </message>
    <message>
        <source>NFS 网络卷</source>
        <translation type="vanished">NFS 網路卷宗</translation>
    </message>
    <message>
        <source>SMB 网络卷</source>
        <translation type="vanished">SMB 網路卷宗</translation>
    </message>
    <message>
        <source>WebDAV 卷</source>
        <translation type="vanished">WebDAV 卷宗</translation>
    </message>
    <message>
        <source>Windows 分区</source>
        <translation type="vanished">Windows 分割區</translation>
    </message>
    <message>
        <source>云同步</source>
        <translation type="vanished">雲端同步</translation>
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
</context>
</TS>
