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
    <message numerus="yes">
        <source>%lld 天前</source>
        <translation>
            <numerusform>%lld 天前</numerusform>
        </translation>
    </message>
    <message>
        <source>应用程序</source>
        <translation>應用程式</translation>
    </message>
    <message>
        <source>照片</source>
        <translation>照片</translation>
    </message>
    <message>
        <source>视频</source>
        <translation>影片</translation>
    </message>
    <message>
        <source>系统</source>
        <translation>系統</translation>
    </message>
    <message>
        <source>文档</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>开发</source>
        <translation>開發</translation>
    </message>
    <message>
        <source>压缩 / 镜像</source>
        <translation>壓縮 / 映像檔</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>❌ 渲染失败</source>
        <translation>❌ 渲染失敗</translation>
    </message>
    <message>
        <source>❌ 编码 PNG 失败</source>
        <translation>❌ 編碼 PNG 失敗</translation>
    </message>
    <message>
        <source>❌ 写文件失败：</source>
        <translation>❌ 寫入檔案失敗：</translation>
    </message>
    <message>
        <source>用法: --smoke-preview &lt;文件A&gt; &lt;文件B&gt;</source>
        <translation>用法: --smoke-preview &lt;檔案A&gt; &lt;檔案B&gt;</translation>
    </message>
    <message>
        <source> 等</source>
        <translation> 等</translation>
    </message>
    <message>
        <source>%@ 模拟器缓存</source>
        <translation>%@ 模擬器快取</translation>
    </message>
    <message>
        <source>%@（%@）模拟器缓存</source>
        <translation>%@（%@）模擬器快取</translation>
    </message>
    <message numerus="yes">
        <source>·%lld 个近期活跃项目已自动排除</source>
        <translation>
            <numerusform>·%lld 個近期活躍項目已自動排除</numerusform>
        </translation>
    </message>
    <message>
        <source>、</source>
        <translation>、</translation>
    </message>
    <message>
        <source>创意软件</source>
        <translation>創意軟體</translation>
    </message>
    <message>
        <source>安全可删</source>
        <translation>安全可刪</translation>
    </message>
    <message>
        <source>已默认选中</source>
        <translation>已預設選取</translation>
    </message>
    <message>
        <source>建议检查</source>
        <translation>建議檢查</translation>
    </message>
    <message>
        <source>开发工具</source>
        <translation>開發工具</translation>
    </message>
    <message>
        <source>操作未完成，请重试</source>
        <translation>操作未完成，請重試</translation>
    </message>
    <message>
        <source>概览</source>
        <translation>概覽</translation>
    </message>
    <message>
        <source>浏览器</source>
        <translation>瀏覽器</translation>
    </message>
    <message>
        <source>清理建议</source>
        <translation>清理建議</translation>
    </message>
    <message>
        <source>特权助手</source>
        <translation>特權輔助程式</translation>
    </message>
    <message>
        <source>登录代理</source>
        <translation>登入代理程式</translation>
    </message>
    <message>
        <source>系统守护进程</source>
        <translation>系統常駐程式</translation>
    </message>
    <message>
        <source>通讯</source>
        <translation>通訊</translation>
    </message>
    <message>
        <source>需手动确认</source>
        <translation>需手動確認</translation>
    </message>
    <message>
        <source>Sorvek 反馈</source>
        <translation>Sorvek 意見回饋</translation>
    </message>
    <message>
        <source>好</source>
        <translation>好</translation>
    </message>
    <message>
        <source>已把支持邮箱 %@ 复制到剪贴板,可粘贴到浏览器或任意邮件 app 里使用。</source>
        <translation>已把支援信箱 %@ 複製到剪貼簿，可貼到瀏覽器或任何郵件 app 中使用。</translation>
    </message>
    <message>
        <source>没找到默认邮件客户端</source>
        <translation>找不到預設郵件用戶端</translation>
    </message>
    <message>
        <source>请在下方描述你的反馈或问题(可中英文均可):</source>
        <translation>請在下方描述你的意見或問題（中英文皆可）：</translation>
    </message>
    <message numerus="yes">
        <source>其他 (%lld 项)</source>
        <translation>
            <numerusform>其他 (%lld 項)</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ · 占 %@</source>
        <translation>%@ · 佔 %@</translation>
    </message>
    <message>
        <source>较小项目已合并 · 点击展开列表</source>
        <translation>較小項目已合併 · 點擊展開列表</translation>
    </message>
    <message>
        <source>屏幕有点脏?</source>
        <translation>螢幕有點髒?</translation>
    </message>
    <message>
        <source>不限修改时间</source>
        <translation>不限修改時間</translation>
    </message>
    <message>
        <source>不限大小</source>
        <translation>不限大小</translation>
    </message>
    <message>
        <source>手动</source>
        <translation>手動</translation>
    </message>
    <message>
        <source>打开上次位置</source>
        <translation>開啟上次位置</translation>
    </message>
    <message>
        <source>显示概览</source>
        <translation>顯示概覽</translation>
    </message>
    <message>
        <source>每周一次</source>
        <translation>每週一次</translation>
    </message>
    <message>
        <source>每天一次</source>
        <translation>每天一次</translation>
    </message>
    <message>
        <source>每月一次</source>
        <translation>每月一次</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>淺色</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>自动扫描</source>
        <translation>自動掃描</translation>
    </message>
    <message>
        <source>至少 %@</source>
        <translation>至少 %@</translation>
    </message>
    <message numerus="yes">
        <source>超过 %lld 天未修改</source>
        <translation>
            <numerusform>超過 %lld 天未修改</numerusform>
        </translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>跟隨系統</translation>
    </message>
    <message>
        <source>包含改进与修复。</source>
        <translation>包含改進與修正。</translation>
    </message>
    <message>
        <source>Sorvek 正从只读的磁盘映像（DMG）中运行。</source>
        <translation>Sorvek 正從唯讀的位置執行。</translation>
    </message>
    <message>
        <source>没有权限写入 %@。</source>
        <translation>沒有權限寫入 %@。</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation>稍後</translation>
    </message>
    <message>
        <source>上次更新没有完成</source>
        <translation>上次更新沒有完成</translation>
    </message>
    <message>
        <source>Sorvek 无法替换自己所在位置的应用包（可能是从 DMG 直接运行，或没有写入权限）。请把 Sorvek 拖到「应用程序」文件夹后再试，或从下载页手动更新。</source>
        <translation>Sorvek 無法替換自己所在位置的應用程式（可能從唯讀位置執行，或沒有寫入權限）。請把 Sorvek 移到你可寫入的資料夾後再試，或從下載頁手動更新。</translation>
    </message>
    <message>
        <source>检查更新失败</source>
        <translation>檢查更新失敗</translation>
    </message>
    <message>
        <source>暂时无法连接更新服务器，请稍后再试。</source>
        <translation>暫時無法連線更新伺服器，請稍後再試。</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>Sorvek %@ 已是最新。</source>
        <translation>Sorvek %@ 已是最新。</translation>
    </message>
    <message>
        <source>发现新版本 Sorvek %@</source>
        <translation>發現新版本 Sorvek %@</translation>
    </message>
    <message>
        <source>请先把 Sorvek 拖到「应用程序」文件夹再更新，或从下载页手动下载新版。</source>
        <translation>請先把 Sorvek 移到你可寫入的資料夾再更新，或從下載頁手動下載新版。</translation>
    </message>
    <message>
        <source>打开下载页</source>
        <translation>開啟下載頁</translation>
    </message>
    <message>
        <source>下载并安装</source>
        <translation>下載並安裝</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>下載失敗</translation>
    </message>
    <message>
        <source>无法下载更新包，已为你打开下载页。</source>
        <translation>無法下載更新套件，已為你開啟下載頁。</translation>
    </message>
    <message>
        <source>更新包无效</source>
        <translation>更新套件無效</translation>
    </message>
    <message>
        <source>无法读取更新包，已为你打开下载页。</source>
        <translation>無法讀取更新套件，已為你開啟下載頁。</translation>
    </message>
    <message>
        <source>更新被拒绝</source>
        <translation>更新被拒絕</translation>
    </message>
    <message>
        <source>下载的更新包签名不符（非预期开发者），已中止安装以保护你的安全。</source>
        <translation>下載的更新套件簽章不符（非預期開發者），已中止安裝以保護你的安全。</translation>
    </message>
    <message>
        <source>更新包与公告的版本或应用身份不符，已中止安装。</source>
        <translation>更新套件與公告的版本或應用程式身分不符，已中止安裝。</translation>
    </message>
    <message>
        <source>安装失败</source>
        <translation>安裝失敗</translation>
    </message>
    <message>
        <source>无法准备更新文件，已为你打开下载页。</source>
        <translation>無法準備更新檔案，已為你開啟下載頁。</translation>
    </message>
    <message>
        <source>无法完成替换，已为你打开下载页。</source>
        <translation>無法完成替換，已為你開啟下載頁。</translation>
    </message>
    <message numerus="yes">
        <source>查看这 %lld 项</source>
        <translation>
            <numerusform>查看這 %lld 項</numerusform>
        </translation>
    </message>
    <message>
        <source>在 Finder 中打开此文件夹</source>
        <translation>在檔案管理器中開啟此資料夾</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>快速預覽</translation>
    </message>
    <message>
        <source>在 Finder 中显示</source>
        <translation>在檔案管理器中顯示</translation>
    </message>
    <message>
        <source>进入此文件夹</source>
        <translation>進入此資料夾</translation>
    </message>
    <message>
        <source>移到废纸篓</source>
        <translation>移到垃圾桶</translation>
    </message>
    <message>
        <source>== Sorvek 自检 ==</source>
        <translation>== Sorvek 自我檢查 ==</translation>
    </message>
    <message>
        <source>扫描：</source>
        <translation>掃描：</translation>
    </message>
    <message>
        <source>（并发 %lld）</source>
        <translation>（並行 %lld）</translation>
    </message>
    <message>
        <source>❌ 扫描失败或被取消</source>
        <translation>❌ 掃描失敗或已取消</translation>
    </message>
    <message numerus="yes">
        <source>扫描完成：%@（约 %d 个文件，%.2fs）</source>
        <translation>
            <numerusform>掃描完成：%@（約 %d 個檔案，%.2fs）</numerusform>
        </translation>
    </message>
    <message>
        <source>顶层子项：</source>
        <translation>頂層子項目：</translation>
    </message>
    <message numerus="yes">
        <source>布局完成：%d 个矩形（%.3fs）</source>
        <translation>
            <numerusform>版面配置完成：%d 個矩形（%.3fs）</numerusform>
        </translation>
    </message>
    <message>
        <source>❌ 几何校验失败：重叠 %d 处，越界 %d 处</source>
        <translation>❌ 幾何檢查失敗：重疊 %d 處，超出邊界 %d 處</translation>
    </message>
    <message>
        <source>   最大重叠：%.2f px，最大越界：%.2f px</source>
        <translation>   最大重疊：%.2f px，最大超出：%.2f px</translation>
    </message>
    <message>
        <source>✅ 几何校验通过：兄弟矩形不重叠、子矩形均在父矩形内</source>
        <translation>✅ 幾何檢查通過：同層矩形互不重疊、子矩形皆在父矩形內</translation>
    </message>
    <message>
        <source>== Sorvek 清理引擎自检 ==</source>
        <translation>== Sorvek 清理引擎自我檢查 ==</translation>
    </message>
    <message>
        <source>❌ 扫描失败</source>
        <translation>❌ 掃描失敗</translation>
    </message>
    <message>
        <source>扫描完成：</source>
        <translation>掃描完成：</translation>
    </message>
    <message>
        <source>（未识别到可清理项）</source>
        <translation>（未發現可清理的項目）</translation>
    </message>
    <message numerus="yes">
        <source>可释放：%@，共 %lld 条建议</source>
        <translation>
            <numerusform>可釋放：%@，共 %lld 項建議</numerusform>
        </translation>
    </message>
    <message>
        <source>🟢安全</source>
        <translation>🟢安全</translation>
    </message>
    <message>
        <source>🟠检查</source>
        <translation>🟠檢查</translation>
    </message>
    <message numerus="yes">
        <source>（%lld 项）</source>
        <translation>
            <numerusform>（%lld 項）</numerusform>
        </translation>
    </message>
    <message>
        <source>主目录</source>
        <translation>家目錄</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>圖片</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>操作失敗</translation>
    </message>
    <message>
        <source>发现新增大文件</source>
        <translation>發現新的大型檔案</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个超过 %@ 的新文件：%@%@</source>
        <translation>
            <numerusform>%lld 個超過 %@ 的新檔案：%@%@</numerusform>
        </translation>
    </message>
    <message>
        <source>正在扫描「%@」</source>
        <translation>正在掃描「%@」</translation>
    </message>
    <message>
        <source>取消当前扫描并开始扫描「%@」？已扫描的进度会丢失。</source>
        <translation>要取消目前的掃描並開始掃描「%@」嗎？已掃描的進度將會遺失。</translation>
    </message>
    <message>
        <source>取消当前并开始</source>
        <translation>取消目前並開始</translation>
    </message>
    <message>
        <source>继续当前扫描</source>
        <translation>繼續目前的掃描</translation>
    </message>
    <message>
        <source>扫描</source>
        <translation>掃描</translation>
    </message>
    <message>
        <source>选择要分析的文件夹或磁盘</source>
        <translation>選擇要分析的資料夾或磁碟</translation>
    </message>
    <message>
        <source>非 Mac 卷</source>
        <translation>非原生卷宗</translation>
    </message>
    <message>
        <source>项目已不在原废纸篓位置，可能已还原或移除；请在 Finder 中检查</source>
        <translation>項目已不在垃圾桶的原位置，可能已被還原或移除；請在檔案管理器中檢查</translation>
    </message>
    <message>
        <source>废纸篓中的项目已被替换，未永久删除；请在 Finder 中检查</source>
        <translation>垃圾桶中的項目已被替換，未永久刪除；請在檔案管理器中檢查</translation>
    </message>
    <message>
        <source>这个项目中有另一个磁盘的挂载点，未永久删除。</source>
        <translation type="vanished">這個項目中有另一個磁碟的掛載點，未永久刪除。</translation>
    </message>
    <message>
        <source>废纸篓位于这个文件夹之内，无法把它移到废纸篓。</source>
        <translation>垃圾桶位於這個資料夾之內，無法把它移到垃圾桶。</translation>
    </message>
    <message>
        <source>移动时这个位置上的项目被换成了别的项目，它已留在废纸篓中；请在 Finder 中检查。</source>
        <translation>移動時這個位置上的項目被換成了別的項目，它已留在垃圾桶中；請在檔案管理器中檢查。</translation>
    </message>
    <message>
        <source>这个项目不在废纸篓中，未永久删除。</source>
        <translation>這個項目不在垃圾桶中，未永久刪除。</translation>
    </message>
    <message>
        <source>没有权限移动或删除这个项目。</source>
        <translation>沒有權限移動或刪除這個項目。</translation>
    </message>
    <message>
        <source>这个项目所在的磁盘是只读的。</source>
        <translation>這個項目所在的磁碟是唯讀的。</translation>
    </message>
    <message>
        <source>这个项目与它的废纸篓不在同一个磁盘上；移到那里需要复制，因此未移动。</source>
        <translation>這個項目與它的垃圾桶不在同一個磁碟上；移到那裡需要複製，因此未移動。</translation>
    </message>
    <message>
        <source>这个项目正在使用中（例如是挂载点），或在操作时被改动。</source>
        <translation>這個項目正在使用中（例如是掛載點），或在操作時被更動。</translation>
    </message>
    <message>
        <source>磁盘空间不足。</source>
        <translation>磁碟空間不足。</translation>
    </message>
    <message>
        <source>DerivedData（Xcode 构建产物）</source>
        <translation>DerivedData（Xcode 建置產物）</translation>
    </message>
    <message>
        <source>所有项目的中间编译产物，删除后下次构建会自动重新生成</source>
        <translation>所有專案的中間編譯產物，刪除後下次建置會自動重新產生</translation>
    </message>
    <message>
        <source>Xcode 设备支持与模拟器缓存</source>
        <translation>Xcode 裝置支援與模擬器快取</translation>
    </message>
    <message>
        <source>旧设备调试支持与模拟器缓存，连接设备或启动模拟器时按需重建</source>
        <translation>舊裝置除錯支援與模擬器快取，連接裝置或啟動模擬器時按需重建</translation>
    </message>
    <message>
        <source>系统缓存与日志</source>
        <translation>快取與記錄檔</translation>
    </message>
    <message>
        <source>~/Library/Caches 与 Logs 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项（Homebrew、pip、JetBrains 等）可单独取消勾选</source>
        <translation type="vanished">~/.cache 中的各 App 快取，依大小列出，App 會按需重建；重建代價高的項目（Homebrew、pip、JetBrains 等）可個別取消勾選</translation>
    </message>
    <message>
        <source>SwiftPM 构建产物（.build）</source>
        <translation>SwiftPM 建置產物（.build）</translation>
    </message>
    <message>
        <source>Swift 包的构建缓存，下次构建会自动重新生成</source>
        <translation>Swift 套件的建置快取，下次建置會自動重新產生</translation>
    </message>
    <message>
        <source>Cargo 构建产物（target）</source>
        <translation>Cargo 建置產物（target）</translation>
    </message>
    <message>
        <source>Rust 项目的构建缓存，下次 cargo build 会自动重新生成</source>
        <translation>Rust 專案的建置快取，下次 cargo build 會自動重新產生</translation>
    </message>
    <message>
        <source>Maven 构建产物（target）</source>
        <translation>Maven 建置產物（target）</translation>
    </message>
    <message>
        <source>Java 项目的构建输出，下次 mvn 构建会自动重新生成</source>
        <translation>Java 專案的建置輸出，下次 mvn 建置會自動重新產生</translation>
    </message>
    <message>
        <source>Gradle 构建产物（build）</source>
        <translation>Gradle 建置產物（build）</translation>
    </message>
    <message>
        <source>Gradle 项目的构建输出，下次构建会自动重新生成</source>
        <translation>Gradle 專案的建置輸出，下次建置會自動重新產生</translation>
    </message>
    <message>
        <source>Python 字节码缓存（__pycache__）</source>
        <translation>Python 位元組碼快取（__pycache__）</translation>
    </message>
    <message>
        <source>Python 运行时自动生成的字节码缓存，删除后按需重建</source>
        <translation>Python 執行時自動產生的位元組碼快取，刪除後按需重建</translation>
    </message>
    <message numerus="yes">
        <source>node_modules（%lld 个项目）</source>
        <translation>
            <numerusform>node_modules（%lld 個專案）</numerusform>
        </translation>
    </message>
    <message>
        <source>依赖目录，可重新 npm / yarn install 还原</source>
        <translation>相依套件資料夾，可重新 npm / yarn install 還原</translation>
    </message>
    <message numerus="yes">
        <source>Pods（%lld 个项目）</source>
        <translation>
            <numerusform>Pods（%lld 個專案）</numerusform>
        </translation>
    </message>
    <message>
        <source>CocoaPods 依赖目录，可重新 pod install 还原</source>
        <translation>CocoaPods 相依套件資料夾，可重新 pod install 還原</translation>
    </message>
    <message numerus="yes">
        <source>Python 虚拟环境（%lld 个）</source>
        <translation>
            <numerusform>Python 虛擬環境（%lld 個）</numerusform>
        </translation>
    </message>
    <message>
        <source>Python 虚拟环境，重建后 pip install 即可还原</source>
        <translation>Python 虛擬環境，重建後 pip install 即可還原</translation>
    </message>
    <message>
        <source>长期未使用的应用</source>
        <translation>長期未使用的 App</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个 app 超 %lld 天未打开：%@</source>
        <translation>
            <numerusform>%lld 個 App 超過 %lld 天未開啟：%@</numerusform>
        </translation>
    </message>
    <message>
        <source>从未打开过的应用</source>
        <translation>從未開啟過的 App</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个 app 安装超 %lld 天但 Spotlight 未见使用记录：%@</source>
        <translation>
            <numerusform>%lld 個 App 安裝超過 %lld 天但沒有使用紀錄：%@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>有 %lld 项未能删除（可能无权限或正在使用）。</source>
        <translation>
            <numerusform>有 %lld 項無法刪除（可能沒有權限或正在使用）。</numerusform>
        </translation>
    </message>
    <message>
        <source>自扫描后已被替换成别的文件或文件夹，未删除；请重新扫描后再清理</source>
        <translation>掃描後已被換成別的檔案或資料夾，未刪除；請重新掃描後再清理</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项</source>
        <translation>
            <numerusform>%lld 項</numerusform>
        </translation>
    </message>
    <message>
        <source>扫描根或聚合占位不可删除</source>
        <translation>掃描的根資料夾或合併的小項目無法刪除</translation>
    </message>
    <message>
        <source>清理完成</source>
        <translation>清理完成</translation>
    </message>
    <message>
        <source>已移到废纸篓 %@ · 清空废纸篓后即可释放</source>
        <translation>已移到垃圾桶 %@ · 清空垃圾桶後即可釋放</translation>
    </message>
    <message numerus="yes">
        <source>%@ · %lld 个文件</source>
        <translation>
            <numerusform>%@ · %lld 個檔案</numerusform>
        </translation>
    </message>
    <message>
        <source>这是一个符号链接：只会移走链接本身，不动它指向的内容。</source>
        <translation>這是一個符號連結：只會移走連結本身，不會動到它指向的內容。</translation>
    </message>
    <message>
        <source>可随时从废纸篓恢复。</source>
        <translation>可隨時從垃圾桶還原。</translation>
    </message>
    <message>
        <source>正在计算移走后可释放的空间…</source>
        <translation>正在計算移走後可釋放的空間…</translation>
    </message>
    <message>
        <source>将「%@」移到废纸篓？</source>
        <translation>將「%@」移到垃圾桶？</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>无法移到废纸篓：%@</source>
        <translation>無法移到垃圾桶：%@</translation>
    </message>
    <message>
        <source>该项目自扫描后已被替换成别的文件或目录，未删除。请重新扫描后再操作。</source>
        <translation>此項目在掃描後已被換成別的檔案或資料夾，未刪除。請重新掃描後再操作。</translation>
    </message>
    <message numerus="yes">
        <source>将所选 %lld 项移到废纸篓？</source>
        <translation>
            <numerusform>將所選的 %lld 項移到垃圾桶？</numerusform>
        </translation>
    </message>
    <message>
        <source>共 %@。请检查以下全部项目，包含其他筛选条件下保留的选择。可随时从废纸篓恢复。</source>
        <translation>共 %@。請檢查以下所有項目，包含在其他篩選條件下保留的選擇。可隨時從垃圾桶還原。</translation>
    </message>
    <message>
        <source>手动选择</source>
        <translation>手動選擇</translation>
    </message>
    <message numerus="yes">
        <source>永久删除这 %lld 项？</source>
        <translation>
            <numerusform>永久刪除這 %lld 項？</numerusform>
        </translation>
    </message>
    <message>
        <source>将从废纸篓中彻底删除本次移入的 %@，无法恢复。废纸篓里的其他内容不受影响。</source>
        <translation>將從垃圾桶中徹底刪除本次移入的 %@，無法復原。垃圾桶裡的其他內容不受影響。</translation>
    </message>
    <message>
        <source>永久删除</source>
        <translation>永久刪除</translation>
    </message>
    <message>
        <source>打开 Sorvek</source>
        <translation>打開 Sorvek</translation>
    </message>
    <message>
        <source>退出 Sorvek</source>
        <translation>結束 Sorvek</translation>
    </message>
    <message>
        <source>磁盘使用率</source>
        <translation>磁碟使用率</translation>
    </message>
    <message>
        <source>磁盘访问</source>
        <translation>磁碟存取</translation>
    </message>
    <message>
        <source>重新检查</source>
        <translation>重新檢查</translation>
    </message>
    <message>
        <source>Sorvek 不会自动出现在列表里：在「完整磁盘访问权限」点 ＋ 选择 Sorvek（或把它从 Finder 拖进去），再打开开关。授权后可统计系统文件夹与其他用户数据；未授权时这些区域会被跳过</source>
        <translation>Linux 沒有單獨的磁碟存取權限：凡是檔案權限允許讀取的資料夾都會被統計；無權讀取的資料夾會記為受保護。</translation>
    </message>
    <message>
        <source>当前以命令行方式运行，无法授予完整磁盘访问——请先用 scripts/bundle.sh 打包成 Sorvek.app 再授权</source>
        <translation>Linux 沒有單獨的磁碟存取權限：凡是檔案權限允許讀取的資料夾都會被統計；無權讀取的資料夾會記為受保護。</translation>
    </message>
    <message>
        <source>最近</source>
        <translation>最近</translation>
    </message>
    <message>
        <source>清除最近列表</source>
        <translation>清除最近列表</translation>
    </message>
    <message>
        <source>清空起始页的「最近」列表</source>
        <translation>清空起始頁的「最近」列表</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>設定檔</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>恢復預設</translation>
    </message>
    <message>
        <source>恢复默认设置…</source>
        <translation>恢復預設設定…</translation>
    </message>
    <message>
        <source>所有 tab 的设置回到默认值；最近列表与已忽略路径不受影响</source>
        <translation>所有分頁的設定回到預設值；最近列表與已忽略路徑不受影響</translation>
    </message>
    <message>
        <source>已授予完整磁盘访问</source>
        <translation>已取得存取權限</translation>
    </message>
    <message>
        <source>未授予完整磁盘访问</source>
        <translation type="vanished">未取得存取權限</translation>
    </message>
    <message>
        <source>恢复所有默认设置？</source>
        <translation>恢復所有預設設定？</translation>
    </message>
    <message>
        <source>外观、语言、扫描与清理规则、通知等都会回到默认值。最近列表与已忽略路径不受影响。</source>
        <translation>外觀、語言、掃描與清理規則、通知等都會回到預設值。最近列表與已忽略路徑不受影響。</translation>
    </message>
    <message>
        <source>自动排除近期活跃项目的依赖目录</source>
        <translation>自動排除近期活躍專案的相依目錄</translation>
    </message>
    <message numerus="yes">
        <source>%lld 天内有活动视为活跃</source>
        <translation>
            <numerusform>%lld 天內有活動視為活躍</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>超过 %lld 天未打开列入建议检查</source>
        <translation>
            <numerusform>超過 %lld 天未開啟列入建議檢查</numerusform>
        </translation>
    </message>
    <message>
        <source>清理结束后发送系统通知</source>
        <translation>清理結束後傳送系統通知</translation>
    </message>
    <message>
        <source>扫描后发现新增大文件时通知我</source>
        <translation>掃描後發現新增大檔案時通知我</translation>
    </message>
    <message>
        <source>活跃项目</source>
        <translation>活躍專案</translation>
    </message>
    <message>
        <source>node_modules / Pods / 虚拟环境；按所在 Git 仓库最近一次活动时间判断</source>
        <translation>node_modules / Pods / 虛擬環境；按所在 Git 儲存庫最近一次活動時間判斷</translation>
    </message>
    <message>
        <source>活跃判定</source>
        <translation>活躍判定</translation>
    </message>
    <message>
        <source>未用应用</source>
        <translation>未用應用程式</translation>
    </message>
    <message>
        <source>已忽略</source>
        <translation>已忽略</translation>
    </message>
    <message>
        <source>大文件提醒</source>
        <translation>大檔案提醒</translation>
    </message>
    <message>
        <source>在清理页对某项点「忽略」后会记在这里，不再进入建议</source>
        <translation>在清理頁對某項點「忽略」後會記在這裡，不再進入建議</translation>
    </message>
    <message>
        <source>二进制(2³⁰ 字节为 1 GiB),数字略小但更精确</source>
        <translation>二進位(2³⁰ 位元組為 1 GiB),數字略小但更精確</translation>
    </message>
    <message>
        <source>十进制(10⁹ 字节为 1 GB),与 Finder 一致</source>
        <translation>十進位(10⁹ 位元組為 1 GB),與多數檔案管理器一致</translation>
    </message>
    <message>
        <source>登录时自动启动 Sorvek</source>
        <translation>登入時自動啟動 Sorvek</translation>
    </message>
    <message>
        <source>显示磁盘使用率</source>
        <translation>在系統匣顯示磁碟使用率</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>外觀</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>立即生效;部分系统菜单(如「关于」「服务」)需重启 app 后才换语言</source>
        <translation>立即生效；部分選單需重新啟動 app 後才換語言</translation>
    </message>
    <message>
        <source>存储单位</source>
        <translation>儲存單位</translation>
    </message>
    <message>
        <source>登录项</source>
        <translation>登入項目</translation>
    </message>
    <message>
        <source>菜单栏</source>
        <translation>系統匣</translation>
    </message>
    <message>
        <source>关掉后关闭主窗口即退出 Sorvek</source>
        <translation>關閉後關閉主視窗即結束 Sorvek</translation>
    </message>
    <message>
        <source>Finder 菜单</source>
        <translation>檔案管理器選單</translation>
    </message>
    <message>
        <source>打开系统设置…</source>
        <translation>打開應用程式資料夾…</translation>
    </message>
    <message>
        <source>在 Finder 里右键文件夹 →「服务」→「用 Sorvek 分析」。macOS 默认不勾选第三方服务，需在「键盘 → 键盘快捷键 → 服务 → 文件和文件夹」里手动打开。</source>
        <translation>在檔案管理器裡右鍵資料夾 →「開啟方式」→「Sorvek」。</translation>
    </message>
    <message>
        <source>已启用</source>
        <translation>已啟用</translation>
    </message>
    <message>
        <source>全部恢复</source>
        <translation>全部恢復</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>恢復</translation>
    </message>
    <message>
        <source>磁盘</source>
        <translation>磁碟</translation>
    </message>
    <message>
        <source>尚未扫描</source>
        <translation>尚未掃描</translation>
    </message>
    <message>
        <source>上次扫描 %@</source>
        <translation>上次掃描 %@</translation>
    </message>
    <message>
        <source>已用 %@ · 可用 %@</source>
        <translation>已用 %@ · 可用 %@</translation>
    </message>
    <message>
        <source>%lld</source>
        <translation>%lld</translation>
    </message>
    <message>
        <source>本周</source>
        <translation>本週</translation>
    </message>
    <message>
        <source>占用最多</source>
        <translation>佔用最多</translation>
    </message>
    <message>
        <source>可释放 %@</source>
        <translation>可釋放 %@</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项安全建议待清理</source>
        <translation>
            <numerusform>%lld 項安全建議待清理</numerusform>
        </translation>
    </message>
    <message>
        <source>查看 →</source>
        <translation>查看 →</translation>
    </message>
    <message>
        <source>立即扫描</source>
        <translation>立即掃描</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>⌘,</source>
        <translation>Ctrl+,</translation>
    </message>
    <message>
        <source>⌘Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>使用电池时不自动扫描</source>
        <translation>使用電池時不自動掃描</translation>
    </message>
    <message>
        <source>到期未扫描时在起始页提醒重新扫描</source>
        <translation>到期未掃描時在起始頁提醒重新掃描</translation>
    </message>
    <message>
        <source>启动时</source>
        <translation>啟動時</translation>
    </message>
    <message>
        <source>默认位置</source>
        <translation>預設位置</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>選擇…</translation>
    </message>
    <message>
        <source>「启动时：自动扫描」扫描的位置</source>
        <translation>「啟動時：自動掃描」掃描的位置</translation>
    </message>
    <message>
        <source>省电</source>
        <translation>省電</translation>
    </message>
    <message>
        <source>定期提醒</source>
        <translation>定期提醒</translation>
    </message>
    <message>
        <source>间隔</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>隐藏文件</source>
        <translation>隱藏檔案</translation>
    </message>
    <message>
        <source>扫描时跳过隐藏文件</source>
        <translation>掃描時略過隱藏檔案</translation>
    </message>
    <message>
        <source>勾选后忽略 . 开头的文件与文件夹，更快但不完整</source>
        <translation>勾選後忽略 . 開頭的檔案與資料夾，更快但不完整</translation>
    </message>
    <message>
        <source>符号链接</source>
        <translation>符號連結</translation>
    </message>
    <message>
        <source>跟随符号链接</source>
        <translation>跟隨符號連結</translation>
    </message>
    <message>
        <source>默认关闭，避免环路与重复统计</source>
        <translation>預設關閉，避免迴圈與重複統計</translation>
    </message>
    <message>
        <source>跳过 Windows 分区与网络卷</source>
        <translation>略過 Windows 分割區與網路卷宗</translation>
    </message>
    <message>
        <source>NTFS（Boot Camp 等）/ SMB / AFP / NFS 读取很慢；直接扫描该卷本身仍正常</source>
        <translation>NTFS / SMB / AFP / NFS 讀取很慢；直接掃描該卷宗本身仍正常</translation>
    </message>
    <message>
        <source>跳过云同步文件夹</source>
        <translation>略過雲端同步資料夾</translation>
    </message>
    <message>
        <source>OneDrive / Dropbox / iCloud 云盘 等;每个文件要走云端 IPC,冷扫很慢</source>
        <translation>OneDrive / Dropbox 等；每個檔案都可能經過同步服務，冷掃描很慢</translation>
    </message>
    <message>
        <source>松开取消</source>
        <translation>鬆開取消</translation>
    </message>
    <message>
        <source>按住 Esc 退出</source>
        <translation>按住 Esc 結束</translation>
    </message>
    <message>
        <source>擦屏幕吧，按键和点击都不会生效</source>
        <translation>擦螢幕吧，按鍵和點擊都不會生效</translation>
    </message>
    <message>
        <source>所有更改自动保存</source>
        <translation>所有變更自動儲存</translation>
    </message>
    <message>
        <source>通用</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>清理</source>
        <translation>清理</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>進階</translation>
    </message>
    <message>
        <source>Xcode iOS 模拟器废弃运行时</source>
        <translation>Xcode iOS 模擬器廢棄執行環境</translation>
    </message>
    <message>
        <source>6 个 iOS 14–16 旧模拟器·当前项目仅使用 iOS 17/18</source>
        <translation>6 個 iOS 14–16 舊模擬器·目前專案僅使用 iOS 17/18</translation>
    </message>
    <message>
        <source>所有项目的中间编译产物·删除后下次构建会自动重新生成</source>
        <translation>所有專案的中間編譯產物·刪除後下次建置會自動重新產生</translation>
    </message>
    <message>
        <source>~/Library/Caches 与 Logs 中超 30 天未访问的项目</source>
        <translation>~/.cache 中超過 30 天未存取的項目</translation>
    </message>
    <message>
        <source>Homebrew 下载缓存</source>
        <translation>Homebrew 下載快取</translation>
    </message>
    <message>
        <source>已安装包的下载缓存，可重新下载</source>
        <translation>已安裝套件的下載快取，可重新下載</translation>
    </message>
    <message>
        <source>npm / yarn 缓存</source>
        <translation>npm / yarn 快取</translation>
    </message>
    <message>
        <source>包管理器缓存，安装时按需重建</source>
        <translation>套件管理器快取，安裝時依需要重建</translation>
    </message>
    <message>
        <source>旧 iOS 设备支持</source>
        <translation>舊 iOS 裝置支援</translation>
    </message>
    <message>
        <source>已不连接设备的调试符号</source>
        <translation>已不再連接之裝置的除錯符號</translation>
    </message>
    <message>
        <source>QuickLook 缩略图缓存</source>
        <translation>QuickLook 縮圖快取</translation>
    </message>
    <message>
        <source>预览缩略图缓存，访问时重建</source>
        <translation>預覽縮圖快取，存取時重建</translation>
    </message>
    <message>
        <source>3 个 app 超 90 天未打开·DaVinci Resolve、GarageBand、iMovie</source>
        <translation>3 個 app 超過 90 天未開啟·DaVinci Resolve、GarageBand、iMovie</translation>
    </message>
    <message>
        <source>node_modules（5 个项目）</source>
        <translation>node_modules（5 個專案）</translation>
    </message>
    <message>
        <source>2 个超 90 天无 git commit·harbor-notes-v5 近期活跃，已自动排除</source>
        <translation>2 個超過 90 天無 git commit·harbor-notes-v5 近期活躍，已自動排除</translation>
    </message>
    <message>
        <source>大型旧下载文件</source>
        <translation>大型舊下載檔案</translation>
    </message>
    <message>
        <source>~/Downloads 中超 90 天未访问、大于 500 MB 的文件</source>
        <translation>~/Downloads 中超過 90 天未存取、大於 500 MB 的檔案</translation>
    </message>
    <message>
        <source>Docker 磁盘镜像</source>
        <translation>Docker 磁碟映像</translation>
    </message>
    <message>
        <source>Docker.raw 可在 Docker 设置中回收</source>
        <translation>Docker.raw 可在 Docker 設定中回收</translation>
    </message>
    <message>
        <source>npm 全局缓存</source>
        <translation>npm 全域快取</translation>
    </message>
    <message>
        <source>浏览器缓存（Safari + Chrome）</source>
        <translation>瀏覽器快取（Safari + Chrome）</translation>
    </message>
    <message>
        <source>应用日志</source>
        <translation>App 日誌</translation>
    </message>
    <message>
        <source>旧安装包</source>
        <translation>舊安裝套件</translation>
    </message>
    <message>
        <source>移除前（扫描实测）</source>
        <translation>移除前（掃描實測）</translation>
    </message>
    <message>
        <source>移除后（估算）</source>
        <translation>移除後（估算）</translation>
    </message>
    <message>
        <source> · %@</source>
        <translation> · %@</translation>
    </message>
    <message>
        <source>取消勾选这条建议</source>
        <translation>取消勾選這條建議</translation>
    </message>
    <message>
        <source>勾选这条建议</source>
        <translation>勾選這條建議</translation>
    </message>
    <message>
        <source>收起明细</source>
        <translation>收起明細</translation>
    </message>
    <message>
        <source>展开明细，逐条查看 / 单独勾选</source>
        <translation>展開明細，逐條檢視 / 個別勾選</translation>
    </message>
    <message>
        <source>取消全选</source>
        <translation>取消全選</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>忽略这条建议（不再提示）</source>
        <translation>忽略這條建議（不再提示）</translation>
    </message>
    <message>
        <source>范围</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>改为整个扫描</source>
        <translation>改為整個掃描</translation>
    </message>
    <message>
        <source>只看「%@」</source>
        <translation>只看「%@」</translation>
    </message>
    <message>
        <source>只分析结果页当前所在的文件夹</source>
        <translation>只分析結果頁目前所在的資料夾</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>顯示</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>全部</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个路径不再提示</source>
        <translation>
            <numerusform>%lld 個路徑不再提示</numerusform>
        </translation>
    </message>
    <message>
        <source>管理…</source>
        <translation>管理…</translation>
    </message>
    <message>
        <source>为什么安全？</source>
        <translation>為什麼安全？</translation>
    </message>
    <message>
        <source>「安全可删」均为缓存或构建产物，删除后系统或下次构建会自动重建；所有项目先移到废纸篓，可随时还原。</source>
        <translation>「安全可刪」均為快取或建置產物，刪除後系統或下次建置會自動重建；所有項目會先移到垃圾桶，可隨時還原。</translation>
    </message>
    <message>
        <source>清理历史</source>
        <translation>清理記錄</translation>
    </message>
    <message>
        <source>上次清理 %@</source>
        <translation>上次清理 %@</translation>
    </message>
    <message>
        <source>尚无清理记录</source>
        <translation>尚無清理記錄</translation>
    </message>
    <message>
        <source>累计移到废纸篓 %@</source>
        <translation>累計移到垃圾桶 %@</translation>
    </message>
    <message>
        <source>部分完成 · 请检查未完成的项目</source>
        <translation>部分完成 · 請檢查未完成的項目</translation>
    </message>
    <message>
        <source>已永久删除</source>
        <translation>已永久刪除</translation>
    </message>
    <message>
        <source>已移到废纸篓</source>
        <translation>已移到垃圾桶</translation>
    </message>
    <message numerus="yes">
        <source>本次共移入 %@ · 已永久删除 %lld 项</source>
        <translation>
            <numerusform>本次共移入 %@ · 已永久刪除 %lld 項</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个项目 · 用时 %lld 秒 · 移走 %@ 个文件</source>
        <translation>
            <numerusform>%lld 個項目 · 用時 %lld 秒 · 移走 %@ 個檔案</numerusform>
        </translation>
    </message>
    <message>
        <source>文件还在废纸篓里，磁盘空间尚未释放</source>
        <translation>檔案還在垃圾桶裡，磁碟空間尚未釋放</translation>
    </message>
    <message numerus="yes">
        <source>尚有 %lld 项未完成 · %@</source>
        <translation>
            <numerusform>尚有 %lld 項未完成 · %@</numerusform>
        </translation>
    </message>
    <message>
        <source>检查无误后可以在这里永久删除本次移入的项目（不动废纸篓里的其他内容），或稍后在 Finder 清空废纸篓。</source>
        <translation>檢查無誤後可以在這裡永久刪除本次移入的項目（不動垃圾桶裡的其他內容），或稍後在檔案管理器中清空垃圾桶。</translation>
    </message>
    <message numerus="yes">
        <source>另有 %lld 项无法定位到废纸篓，请在 Finder 中检查</source>
        <translation>
            <numerusform>另有 %lld 項無法在垃圾桶中找到，請在檔案管理器中檢查</numerusform>
        </translation>
    </message>
    <message>
        <source>重试未完成项目…</source>
        <translation>重試未完成的項目…</translation>
    </message>
    <message>
        <source>永久删除这些项目…</source>
        <translation>永久刪除這些項目…</translation>
    </message>
    <message>
        <source>正在处理 %lld / %lld</source>
        <translation>正在處理 %lld / %lld</translation>
    </message>
    <message>
        <source>下个月这些文件可能又会堆起来</source>
        <translation>下個月這些檔案可能又會堆積起來</translation>
    </message>
    <message>
        <source>启用每月提醒，满一个月后打开 Sorvek 时会提示你重新扫描</source>
        <translation>啟用每月提醒，滿一個月後開啟 Sorvek 時會提示你重新掃描</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>磁盘清干净了，屏幕呢？</source>
        <translation>磁碟清乾淨了，螢幕呢？</translation>
    </message>
    <message>
        <source>擦擦屏幕</source>
        <translation>擦擦螢幕</translation>
    </message>
    <message>
        <source>查看废纸篓</source>
        <translation>查看垃圾桶</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>本次移入的项目已永久删除；可用空间以系统报告为准</source>
        <translation>本次移入的項目已永久刪除；可用空間以系統回報為準</translation>
    </message>
    <message>
        <source>未永久删除的项目仍可在废纸篓中检查</source>
        <translation>未永久刪除的項目仍可在垃圾桶中檢查</translation>
    </message>
    <message>
        <source>可释放空间</source>
        <translation>可釋放空間</translation>
    </message>
    <message numerus="yes">
        <source>· %lld 条建议</source>
        <translation>
            <numerusform>· %lld 條建議</numerusform>
        </translation>
    </message>
    <message>
        <source>· 占当前已用 %@</source>
        <translation>· 佔目前已用 %@</translation>
    </message>
    <message>
        <source>范围：%@</source>
        <translation>範圍：%@</translation>
    </message>
    <message>
        <source>正在分析可清理项…</source>
        <translation>正在分析可清理的項目…</translation>
    </message>
    <message>
        <source>没有发现可清理项</source>
        <translation>沒有發現可清理的項目</translation>
    </message>
    <message>
        <source>当前范围内未识别到可安全清理的内容。</source>
        <translation>目前範圍內未找到可安全清理的內容。</translation>
    </message>
    <message numerus="yes">
        <source>已忽略 %lld 个路径，可在边栏「已忽略」里恢复。</source>
        <translation>
            <numerusform>已忽略 %lld 個路徑，可在側邊欄「已忽略」中還原。</numerusform>
        </translation>
    </message>
    <message>
        <source>%lld 项 · %@ · %@</source>
        <translation>%lld 項 · %@ · %@</translation>
    </message>
    <message>
        <source>收起</source>
        <translation>收起</translation>
    </message>
    <message>
        <source>查看全部 →</source>
        <translation>查看全部 →</translation>
    </message>
    <message>
        <source>+ %lld 项更多 · 共 %@</source>
        <translation>+ %lld 項更多 · 共 %@</translation>
    </message>
    <message>
        <source>只移到废纸篓，随时可恢复</source>
        <translation>只移到垃圾桶，隨時可還原</translation>
    </message>
    <message numerus="yes">
        <source>已选 %lld 类</source>
        <translation>
            <numerusform>已選 %lld 類</numerusform>
        </translation>
    </message>
    <message>
        <source>正在移到废纸篓 %lld / %lld</source>
        <translation>正在移到垃圾桶 %lld / %lld</translation>
    </message>
    <message>
        <source>移到废纸篓（%@）</source>
        <translation>移到垃圾桶（%@）</translation>
    </message>
    <message>
        <source>将选中项移到废纸篓？</source>
        <translation>將選取的項目移到垃圾桶？</translation>
    </message>
    <message numerus="yes">
        <source>将把已选 %lld 类、共 %@ 的内容移到废纸篓，可随时从废纸篓恢复。</source>
        <translation>
            <numerusform>將把已選的 %lld 類、共 %@ 的內容移到垃圾桶，可隨時從垃圾桶還原。</numerusform>
        </translation>
    </message>
    <message>
        <source>清理明细</source>
        <translation>清理明細</translation>
    </message>
    <message>
        <source>从上到下，按移入废纸篓的大小排序</source>
        <translation>由上到下，依移入垃圾桶的大小排序</translation>
    </message>
    <message numerus="yes">
        <source>+ %lld 项小项（%@）</source>
        <translation>
            <numerusform>+ %lld 項小項（%@）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 项未能删除</source>
        <translation>
            <numerusform>%lld 項未能刪除</numerusform>
        </translation>
    </message>
    <message>
        <source>已忽略的路径</source>
        <translation>已忽略的路徑</translation>
    </message>
    <message>
        <source>忽略此项（不再提示）</source>
        <translation>忽略此項（不再提示）</translation>
    </message>
    <message>
        <source>上次打开 %@</source>
        <translation>上次開啟 %@</translation>
    </message>
    <message>
        <source>无打开记录</source>
        <translation>無開啟記錄</translation>
    </message>
    <message>
        <source>App Store 可重装</source>
        <translation>可從 App Store 重新安裝</translation>
    </message>
    <message>
        <source>%@需手动处理：%@</source>
        <translation>%@需手動處理：%@</translation>
    </message>
    <message numerus="yes">
        <source>一并卸载支持文件 %lld 项 · %@</source>
        <translation>
            <numerusform>一併移除支援檔案 %lld 項 · %@</numerusform>
        </translation>
    </message>
    <message>
        <source>· 已保留 %lld 项</source>
        <translation>· 已保留 %lld 項</translation>
    </message>
    <message>
        <source>本次清理</source>
        <translation>本次清理</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项 · 用时 %lld 秒</source>
        <translation>
            <numerusform>%lld 項 · 用時 %lld 秒</numerusform>
        </translation>
    </message>
    <message>
        <source>磁盘状态</source>
        <translation>磁碟狀態</translation>
    </message>
    <message>
        <source>本次扫描</source>
        <translation>本次掃描</translation>
    </message>
    <message>
        <source>本目录移除后约 %@</source>
        <translation>本資料夾移除後約 %@</translation>
    </message>
    <message>
        <source>系统报告可用 %@ / 共 %@</source>
        <translation>系統回報可用 %@ / 共 %@</translation>
    </message>
    <message>
        <source>可用空间以系统报告为准</source>
        <translation>可用空間以系統回報為準</translation>
    </message>
    <message>
        <source>累计成就</source>
        <translation>累計成就</translation>
    </message>
    <message>
        <source>已清理 %@</source>
        <translation>已清理 %@</translation>
    </message>
    <message numerus="yes">
        <source>共 %lld 次清理</source>
        <translation>
            <numerusform>共 %lld 次清理</numerusform>
        </translation>
    </message>
    <message>
        <source>网络卷</source>
        <translation>網路卷</translation>
    </message>
    <message>
        <source>这个项目中有挂载点，未永久删除。</source>
        <translation>這個項目中有掛載點，未永久刪除。</translation>
    </message>
    <message>
        <source>这个文件夹中有挂载点，未移到废纸篓。</source>
        <translation>這個資料夾中有掛載點，未移到垃圾桶。</translation>
    </message>
    <message>
        <source>剩余</source>
        <translation>剩餘</translation>
    </message>
    <message>
        <source>可用</source>
        <translation>可用</translation>
    </message>
    <message>
        <source>空间概览</source>
        <translation>空間概覽</translation>
    </message>
    <message>
        <source>可清除空间</source>
        <translation>可清除空間</translation>
    </message>
    <message>
        <source>系统把缓存、可再下载的内容算作「可用」,所以报告的已用偏小;但这些文件此刻真实占着磁盘,遍历时一定会扫到。</source>
        <translation>系統把快取、可再下載的內容算作「可用」,所以報告的已用偏小;但這些檔案此刻真實佔著磁碟,遍歷時一定會掃到。</translation>
    </message>
    <message>
        <source>写时复制副本</source>
        <translation>寫入時複製副本</translation>
    </message>
    <message>
        <source>APFS 的 clone 共享同一份物理块,但每份都有独立的文件记录,按各自的占用累加会重复计一次。虚拟机镜像、模拟器、游戏更新用得最多。</source>
        <translation>寫入時複製(Btrfs、XFS 等的 reflink)的副本共用同一份實體區塊,但每份都有獨立的檔案記錄,按各自的佔用累加會重複計一次。虛擬機映像、容器、遊戲更新用得最多。</translation>
    </message>
    <message>
        <source>已跳过的文件夹</source>
        <translation>已略過的資料夾</translation>
    </message>
    <message>
        <source>被跳过的云同步文件夹不计入实测占用,会让这个数字偏小。</source>
        <translation>被略過的雲端同步資料夾不計入實測佔用,會讓這個數字偏小。</translation>
    </message>
    <message>
        <source>实测占用</source>
        <translation>實測佔用</translation>
    </message>
    <message>
        <source>已用 · %@ 可用</source>
        <translation>已用 · %@ 可用</translation>
    </message>
    <message>
        <source>本文件夹占用</source>
        <translation>本資料夾佔用</translation>
    </message>
    <message>
        <source>本文件夹 · 占总 %@</source>
        <translation>本資料夾 · 佔總 %@</translation>
    </message>
    <message>
        <source>系统报告已用 %@ · 可用 %@</source>
        <translation>系統報告已用 %@ · 可用 %@</translation>
    </message>
    <message>
        <source>为什么不一样?</source>
        <translation>為什麼不一樣?</translation>
    </message>
    <message>
        <source>去清理</source>
        <translation>去清理</translation>
    </message>
    <message numerus="yes">
        <source>检测到 %lld 个长期未打开的 app</source>
        <translation>
            <numerusform>偵測到 %lld 個長期未開啟的 app</numerusform>
        </translation>
    </message>
    <message>
        <source>共占 %@ · %@</source>
        <translation>共佔 %@ · %@</translation>
    </message>
    <message>
        <source>修改于 %@</source>
        <translation>修改於 %@</translation>
    </message>
    <message>
        <source>没有匹配的项目</source>
        <translation>沒有符合的項目</translation>
    </message>
    <message>
        <source>「%@」中未在树图铺开的项目</source>
        <translation>「%@」中未在樹狀圖鋪開的項目</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项 · 共 %@ · 按大小排序</source>
        <translation>
            <numerusform>%lld 項 · 共 %@ · 按大小排序</numerusform>
        </translation>
    </message>
    <message>
        <source>此文件夹没有可显示的内容</source>
        <translation>此資料夾沒有可顯示的內容</translation>
    </message>
    <message>
        <source>应用或包</source>
        <translation>應用程式或套件</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>資料夾</translation>
    </message>
    <message>
        <source>%@ · 占总 %@</source>
        <translation>%@ · 佔總 %@</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个项目</source>
        <translation>
            <numerusform>%lld 個項目</numerusform>
        </translation>
    </message>
    <message>
        <source>搜索 (⌘F)</source>
        <translation>搜尋 (Ctrl+F)</translation>
    </message>
    <message>
        <source>本层子项</source>
        <translation>本層子項</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>分類</translation>
    </message>
    <message>
        <source>上一级 (⌘↑)</source>
        <translation>上一層 (Alt+↑ 或 Ctrl+↑)</translation>
    </message>
    <message>
        <source>正在搜索…</source>
        <translation>正在搜尋…</translation>
    </message>
    <message numerus="yes">
        <source>还有 %lld 个匹配项，输入更多字符可收窄</source>
        <translation>
            <numerusform>還有 %lld 個符合項目，輸入更多字元可縮小範圍</numerusform>
        </translation>
    </message>
    <message>
        <source>占本层 %@</source>
        <translation>佔本層 %@</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>开发商</source>
        <translation>開發者</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>%@ · App Store</source>
        <translation>%@ · App Store</translation>
    </message>
    <message>
        <source>上次打开</source>
        <translation>上次開啟</translation>
    </message>
    <message>
        <source>修改时间</source>
        <translation>修改時間</translation>
    </message>
    <message>
        <source>选中项</source>
        <translation>選取項目</translation>
    </message>
    <message>
        <source>进入</source>
        <translation>進入</translation>
    </message>
    <message>
        <source>快速预览（空格）</source>
        <translation>快速預覽（空白鍵）</translation>
    </message>
    <message>
        <source>移到废纸篓 (⌘⌫)</source>
        <translation>移到垃圾桶 (Delete)</translation>
    </message>
    <message>
        <source>%@ · %@</source>
        <translation>%@ · %@</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>选择 %@</source>
        <translation>選擇 %@</translation>
    </message>
    <message>
        <source>在树图中定位</source>
        <translation>在樹狀圖中定位</translation>
    </message>
    <message>
        <source>取消选择</source>
        <translation>取消選擇</translation>
    </message>
    <message>
        <source>加入选择</source>
        <translation>加入選擇</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>全部类型</source>
        <translation>全部類型</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>重置筛选</source>
        <translation>重設篩選</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>清除筛选</source>
        <translation>清除篩選</translation>
    </message>
    <message>
        <source>全选当前结果</source>
        <translation>全選目前結果</translation>
    </message>
    <message>
        <source>清空选择</source>
        <translation>清空選擇</translation>
    </message>
    <message>
        <source>切换筛选会保留选择</source>
        <translation>切換篩選會保留選擇</translation>
    </message>
    <message>
        <source>移到废纸篓…</source>
        <translation>移到垃圾桶…</translation>
    </message>
    <message>
        <source>已选项目</source>
        <translation>已選項目</translation>
    </message>
    <message numerus="yes">
        <source>范围：%@ · 符合条件的最大 %lld 项</source>
        <translation>
            <numerusform>範圍：%@ · 符合條件的最大 %lld 項</numerusform>
        </translation>
    </message>
    <message>
        <source>正在统计…</source>
        <translation>正在統計…</translation>
    </message>
    <message numerus="yes">
        <source>当前列表 · %lld 项</source>
        <translation>
            <numerusform>目前列表 · %lld 項</numerusform>
        </translation>
    </message>
    <message>
        <source>尚未选择项目</source>
        <translation>尚未選擇項目</translation>
    </message>
    <message>
        <source>没有符合条件的文件</source>
        <translation>沒有符合條件的檔案</translation>
    </message>
    <message>
        <source>没有可显示的文件</source>
        <translation>沒有可顯示的檔案</translation>
    </message>
    <message>
        <source>返回结果</source>
        <translation>返回結果</translation>
    </message>
    <message>
        <source>查看已选</source>
        <translation>查看已選</translation>
    </message>
    <message>
        <source>已选 %lld 项 · %@</source>
        <translation>已選 %lld 項 · %@</translation>
    </message>
    <message>
        <source>无法预览</source>
        <translation>無法預覽</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>不是一般檔案</translation>
    </message>
    <message>
        <source>识别中…</source>
        <translation>識別中…</translation>
    </message>
    <message>
        <source>已扫描文件</source>
        <translation>已掃描檔案</translation>
    </message>
    <message>
        <source>扫描速度</source>
        <translation>掃描速度</translation>
    </message>
    <message>
        <source>分类构成（实时）</source>
        <translation>分類構成（即時）</translation>
    </message>
    <message>
        <source>灰色为尚未扫到的部分</source>
        <translation>灰色為尚未掃到的部分</translation>
    </message>
    <message>
        <source>最新发现</source>
        <translation>最新發現</translation>
    </message>
    <message>
        <source>扫完后在「最大文件」里能看到完整榜单</source>
        <translation>掃完後在「最大檔案」裡能看到完整榜單</translation>
    </message>
    <message>
        <source>等待发现大文件…</source>
        <translation>等待發現大檔案…</translation>
    </message>
    <message>
        <source>实时构成图</source>
        <translation>即時構成圖</translation>
    </message>
    <message>
        <source>/秒</source>
        <translation>/秒</translation>
    </message>
    <message>
        <source>已分析 · 共 %@</source>
        <translation>已分析 · 共 %@</translation>
    </message>
    <message>
        <source>已分析</source>
        <translation>已分析</translation>
    </message>
    <message>
        <source>正在整理结果</source>
        <translation>正在整理結果</translation>
    </message>
    <message>
        <source>正在扫描</source>
        <translation>正在掃描</translation>
    </message>
    <message>
        <source>· 深度 %lld 层</source>
        <translation>· 深度 %lld 層</translation>
    </message>
    <message>
        <source>取消扫描</source>
        <translation>取消掃描</translation>
    </message>
    <message>
        <source>取消扫描 (Esc)</source>
        <translation>取消掃描 (Esc)</translation>
    </message>
    <message>
        <source>剩余约 %@</source>
        <translation>剩餘約 %@</translation>
    </message>
    <message>
        <source>扫描中</source>
        <translation>掃描中</translation>
    </message>
    <message>
        <source>已识别分类</source>
        <translation>已識別分類</translation>
    </message>
    <message>
        <source>正在整理结果…</source>
        <translation>正在整理結果…</translation>
    </message>
    <message>
        <source>扫描中 · 按 Esc 取消</source>
        <translation>掃描中 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>正在扫描 — %@</source>
        <translation>正在掃描 — %@</translation>
    </message>
    <message>
        <source>包含并重新扫描</source>
        <translation>包含並重新掃描</translation>
    </message>
    <message>
        <source>已跳过 %@(读取慢)</source>
        <translation>已跳過 %@(讀取慢)</translation>
    </message>
    <message>
        <source>松开即可开始扫描</source>
        <translation>放開即可開始掃描</translation>
    </message>
    <message>
        <source>或把文件夹从 Finder 拖到这个窗口里</source>
        <translation>或把資料夾從檔案管理器拖到這個視窗裡</translation>
    </message>
    <message>
        <source>小提示：在 Finder 中右键任意文件夹，选择「服务 → 用 Sorvek 分析」可直接进入扫描</source>
        <translation>小提示：在檔案管理器中右鍵任意資料夾，選擇「開啟方式 → Sorvek」可直接進入掃描</translation>
    </message>
    <message>
        <source>磁盘空间分析</source>
        <translation>磁碟空間分析</translation>
    </message>
    <message>
        <source>看清空间，留给重要的文件。</source>
        <translation>看清空間，留給重要的檔案。</translation>
    </message>
    <message>
        <source>从占用到清理，每一步都心中有数。</source>
        <translation>從佔用到清理，每一步都心中有數。</translation>
    </message>
    <message>
        <source>看清占用</source>
        <translation>看清佔用</translation>
    </message>
    <message>
        <source>安心清理</source>
        <translation>安心清理</translation>
    </message>
    <message>
        <source>上一步</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>略過</translation>
    </message>
    <message>
        <source>开始使用</source>
        <translation>開始使用</translation>
    </message>
    <message>
        <source>Sorvek 能帮你</source>
        <translation>Sorvek 能幫你</translation>
    </message>
    <message>
        <source>看清空间去了哪里</source>
        <translation>看清空間去了哪裡</translation>
    </message>
    <message>
        <source>格子越大占得越多，点进去逐层查看，还有一张「最大文件」榜单</source>
        <translation>格子越大佔得越多，點進去逐層查看，還有一張「最大檔案」榜單</translation>
    </message>
    <message>
        <source>找出可以清理的东西</source>
        <translation>找出可以清理的東西</translation>
    </message>
    <message>
        <source>缓存、构建产物、长期没打开的应用，分「安全可删」和「建议检查」两档</source>
        <translation>快取、建置產物、專案的相依套件資料夾，分「安全可刪」和「建議檢查」兩檔</translation>
    </message>
    <message>
        <source>删除只进废纸篓</source>
        <translation>刪除只進垃圾桶</translation>
    </message>
    <message>
        <source>随时可以恢复；清空废纸篓后空间才真正释放，Sorvek 会明确告诉你</source>
        <translation>隨時可以還原；清空垃圾桶後空間才真正釋放，Sorvek 會明確告訴你</translation>
    </message>
    <message>
        <source>授予完整磁盘访问</source>
        <translation>取用你的檔案</translation>
    </message>
    <message>
        <source>Sorvek 需要权限才能统计系统目录与其他用户的数据。未授权也能正常使用，只是部分区域看不到。</source>
        <translation>Linux 不需要授權：Sorvek 會統計你的帳號能讀取的所有資料夾；系統目錄與其他使用者的資料中無權讀取的部分會被略過，並在結果中註明。</translation>
    </message>
    <message>
        <source>尚未授予</source>
        <translation>尚未授予</translation>
    </message>
    <message>
        <source>打开系统设置</source>
        <translation type="vanished">打開系統設定</translation>
    </message>
    <message>
        <source>在 Finder 中显示 Sorvek</source>
        <translation type="vanished">在檔案管理器中顯示 Sorvek</translation>
    </message>
    <message>
        <source>Sorvek 不会自动出现在列表里：在「完整磁盘访问权限」中点左下角的 ＋ 选择 Sorvek，
或把上面「在 Finder 中显示」的 Sorvek 直接拖进列表，再打开它的开关 → 回来点「重新检查」</source>
        <translation>Linux 沒有這份權限清單：Sorvek 會讀取你的帳號能讀取的每個資料夾，
無法讀取的資料夾計為受保護。這裡不需要開啟任何開關。</translation>
    </message>
    <message>
        <source>当前以命令行方式运行，无法授予完整磁盘访问。请先用 scripts/bundle.sh 打包成 Sorvek.app 再授权。</source>
        <translation>目前從建置資料夾執行。Linux 不需要授予磁碟取用權限：你的帳號能讀取的資料夾都會被掃描。</translation>
    </message>
    <message>
        <source>选择文件夹…</source>
        <translation>選擇資料夾…</translation>
    </message>
    <message>
        <source>打开文件夹… (⌘O)</source>
        <translation>打開資料夾… (Ctrl+O)</translation>
    </message>
    <message>
        <source>分析 %@</source>
        <translation>分析 %@</translation>
    </message>
    <message>
        <source>启动磁盘 · %@</source>
        <translation>啟動磁碟 · %@</translation>
    </message>
    <message>
        <source>快速访问</source>
        <translation>快速取用</translation>
    </message>
    <message>
        <source>点击直接开始扫描</source>
        <translation>點擊直接開始掃描</translation>
    </message>
    <message>
        <source>上次分析的位置</source>
        <translation>上次分析的位置</translation>
    </message>
    <message>
        <source>从最近列表移除</source>
        <translation>從最近列表移除</translation>
    </message>
    <message>
        <source>已不存在</source>
        <translation>已不存在</translation>
    </message>
    <message>
        <source>可秒回</source>
        <translation>可秒回</translation>
    </message>
    <message>
        <source>重新扫描</source>
        <translation>重新掃描</translation>
    </message>
    <message>
        <source>回到这份结果（无需重新扫描）</source>
        <translation>回到這份結果（無需重新掃描）</translation>
    </message>
    <message>
        <source>重新扫描此位置</source>
        <translation>重新掃描此位置</translation>
    </message>
    <message>
        <source>路径已不存在</source>
        <translation>路徑已不存在</translation>
    </message>
    <message>
        <source>清除历史</source>
        <translation>清除歷史</translation>
    </message>
    <message>
        <source>距上次扫描已有一段时间</source>
        <translation>距上次掃描已有一段時間</translation>
    </message>
    <message>
        <source>建议重新扫描，了解最新的空间占用</source>
        <translation>建議重新掃描，了解最新的空間佔用</translation>
    </message>
    <message>
        <source>忽略</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>版本 %@</source>
        <translation>版本 %@</translation>
    </message>
    <message>
        <source>Sorvek 需要图形桌面（未设置 DISPLAY 或 WAYLAND_DISPLAY）。不开窗口查看文件夹：sorvek --render-dashboard-real 文件夹 [输出.png]</source>
        <translation>Sorvek 需要圖形桌面（未設定 DISPLAY 或 WAYLAND_DISPLAY）。不開視窗檢視資料夾：sorvek --render-dashboard-real 資料夾 [輸出.png]</translation>
    </message>
    <message>
        <source>新的分析</source>
        <translation>新的分析</translation>
    </message>
    <message>
        <source>回到起始页，选择要分析的文件夹或磁盘 (⌘N)</source>
        <translation>回到起始頁，選擇要分析的資料夾或磁碟 (Ctrl+N)</translation>
    </message>
    <message>
        <source>概览 ⌘1 · 最大文件 ⌘2 · 清理建议 ⌘3</source>
        <translation>概覽 Ctrl+1 · 最大檔案 Ctrl+2 · 清理建議 Ctrl+3</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>檢視</translation>
    </message>
    <message>
        <source>重新分析可清理项</source>
        <translation>重新分析可清理項目</translation>
    </message>
    <message>
        <source>重新扫描 (⌘R)</source>
        <translation>重新掃描 (Ctrl+R)</translation>
    </message>
    <message>
        <source>没有读取权限。可在「系统设置 → 隐私与安全性 → 完全磁盘访问」里允许 Sorvek 后重试。</source>
        <translation>沒有讀取權限。請檢查資料夾的權限後重試。</translation>
    </message>
    <message>
        <source>这个文件夹受系统权限保护，授予「完全磁盘访问」也读不到里面的内容。</source>
        <translation>這個資料夾受權限保護，Sorvek 讀不到裡面的內容。</translation>
    </message>
    <message>
        <source>文件夹无法读取（读取失败或已被移走）。</source>
        <translation>資料夾無法讀取（讀取失敗或已被移走）。</translation>
    </message>
    <message>
        <source>该文件夹为空。</source>
        <translation>該資料夾為空。</translation>
    </message>
    <message>
        <source>没有可显示的内容</source>
        <translation>沒有可顯示的內容</translation>
    </message>
    <message>
        <source>打开「完全磁盘访问」设置</source>
        <translation>打開存取權設定</translation>
    </message>
    <message>
        <source>回到起始页</source>
        <translation>回到起始頁</translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹无法读取，其中 %lld 个授权「完全磁盘访问」后就能读到。</source>
        <translation>
            <numerusform>掃描不完整：%lld 個資料夾無法讀取，其中 %lld 個授權後就能讀到。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹受系统权限保护、读不到，授权也一样。</source>
        <translation>
            <numerusform>掃描不完整：%lld 個資料夾受權限保護、讀不到。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹无法读取，其中 %lld 个受系统权限保护、授权也读不到。</source>
        <translation>
            <numerusform>掃描不完整：%lld 個資料夾無法讀取，其中 %lld 個受權限保護、讀不到。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹无法读取（读取失败或已被移走）。结果与清理建议未覆盖这些区域。</source>
        <translation>
            <numerusform>掃描不完整：%lld 個資料夾無法讀取（讀取失敗或已被移走）。結果與清理建議未涵蓋這些區域。</numerusform>
        </translation>
    </message>
    <message>
        <source>这些是 macOS 保留给系统自己的目录（临时目录、系统数据库等），几乎不占空间，体积统计基本不受影响。</source>
        <translation>這些是系統或其他使用者自己保留的目錄（暫存目錄、系統資料庫等），幾乎不佔空間，容量統計基本不受影響。</translation>
    </message>
    <message>
        <source>…另有 %lld 个</source>
        <translation>…另有 %lld 個</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>无法读取的文件夹（样本）</source>
        <translation>無法讀取的資料夾（樣本）</translation>
    </message>
    <message>
        <source>关于 Sorvek</source>
        <translation>關於 Sorvek</translation>
    </message>
    <message>
        <source>检查更新…</source>
        <translation>檢查更新…</translation>
    </message>
    <message>
        <source>意见反馈…</source>
        <translation>意見回饋…</translation>
    </message>
    <message>
        <source>打开文件夹…</source>
        <translation>打開資料夾…</translation>
    </message>
    <message>
        <source>分析个人文件夹</source>
        <translation>分析個人資料夾</translation>
    </message>
    <message>
        <source>上一级</source>
        <translation>上一層</translation>
    </message>
    <message>
        <source>回到顶层</source>
        <translation>回到頂層</translation>
    </message>
    <message>
        <source>搜索…</source>
        <translation>搜尋…</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>項目</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>选择一个文件夹或磁盘开始分析</source>
        <translation>選擇一個資料夾或磁碟開始分析</translation>
    </message>
    <message>
        <source>已将「%@」移到废纸篓 · %@</source>
        <translation>已將「%@」移到垃圾桶 · %@</translation>
    </message>
    <message>
        <source>显示废纸篓</source>
        <translation>顯示垃圾桶</translation>
    </message>
    <message>
        <source>没能打开文件管理器</source>
        <translation>無法開啟檔案管理器</translation>
    </message>
    <message>
        <source>已把路径 %@ 复制到剪贴板，可粘贴到文件管理器的地址栏或终端里打开。</source>
        <translation>已把路徑 %@ 拷貝到剪貼簿，可貼到檔案管理器的位址列或終端機裡開啟。</translation>
    </message>
    <message>
        <source>找不到要分析的文件夹</source>
        <translation>找不到要分析的資料夾</translation>
    </message>
    <message>
        <source>「%@」不存在或无法访问。请检查路径，或在起始页选择要分析的文件夹。</source>
        <translation>「%@」不存在或無法存取。請檢查路徑，或在起始頁選擇要分析的資料夾。</translation>
    </message>
    <message>
        <source>Finder</source>
        <translation>檔案管理器</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>播放</translation>
    </message>
    <message numerus="yes">
        <source>共 %lld 页</source>
        <translation>
            <numerusform>共 %lld 頁</numerusform>
        </translation>
    </message>
    <message>
        <source>文件已损坏，无法预览</source>
        <translation>檔案已損壞，無法預覽</translation>
    </message>
    <message>
        <source>文件受密码保护，无法预览</source>
        <translation>檔案受密碼保護，無法預覽</translation>
    </message>
    <message>
        <source>只删除了一部分：已永久删除 %@，其余 %@ 仍在废纸篓中。%@</source>
        <translation>只刪除了一部分：已永久刪除 %@，其餘 %@ 仍在垃圾桶中。%@</translation>
    </message>
    <message>
        <source>无法确定这个项目的完整位置，未移到废纸篓。</source>
        <translation>無法確定這個項目的完整位置，未移到垃圾桶。</translation>
    </message>
    <message>
        <source>这个项目已在废纸篓中。</source>
        <translation>這個項目已在垃圾桶中。</translation>
    </message>
    <message>
        <source>移动时这个文件夹中出现了挂载点：它连同挂载点留在了废纸篓中，不会被永久删除；清空废纸篓前请先卸载。</source>
        <translation>移動時這個資料夾中出現了掛載點：它連同掛載點留在了垃圾桶中，不會被永久刪除；清空垃圾桶前請先卸載。</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>系统不记录应用的上次打开时间，此项设置不会生效</source>
        <translation>系統不記錄應用程式的上次開啟時間，此項設定不會生效</translation>
    </message>
    <message>
        <source>%@ 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项（Homebrew、pip、JetBrains 等）可单独取消勾选</source>
        <translation>%@ 中的各 App 快取，依大小列出，App 會按需重建；重建代價高的項目（Homebrew、pip、JetBrains 等）可個別取消勾選</translation>
    </message>
    <message numerus="yes">
        <source>node_modules（%lld 个项目中的 %lld 个）</source>
        <translation>
            <numerusform>node_modules（%lld 個專案中的 %lld 個）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Pods（%lld 个项目中的 %lld 个）</source>
        <translation>
            <numerusform>Pods（%lld 個專案中的 %lld 個）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Python 虚拟环境（%lld 个中的 %lld 个）</source>
        <translation>
            <numerusform>Python 虛擬環境（%lld 個中的 %lld 個）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@（%lld 项中的 %lld 项）</source>
        <translation>
            <numerusform>%@（%lld 項中的 %lld 項）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>其中 %lld 项仍在废纸篓里，可以在这里重试永久删除（不动废纸篓里的其他内容）。</source>
        <translation>
            <numerusform>其中 %lld 項仍在垃圾桶裡，可以在這裡重試永久刪除（不動垃圾桶裡的其他內容）。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 项已不在废纸篓里（可能已被还原或移走），无法在这里删除；请在 Finder 中检查。</source>
        <translation>
            <numerusform>%lld 項已不在垃圾桶裡（可能已被還原或移走），無法在這裡刪除；請在檔案管理器中檢查。</numerusform>
        </translation>
    </message>
    <message>
        <source>未永久删除的项目已不在废纸篓里，请在 Finder 中检查</source>
        <translation>未永久刪除的項目已不在垃圾桶裡，請在檔案管理器中檢查</translation>
    </message>
    <message>
        <source>以 ~ 开头的文件夹在你自己的个人文件夹里，但权限不允许你的账户读取，大小没有计入，可能不小；给自己加上读取权限后重新扫描即可计入。其余是系统或其他用户自己保留的目录，几乎不占空间。</source>
        <translation>以 ~ 開頭的資料夾在你自己的個人資料夾裡，但權限不允許你的帳號讀取，大小沒有計入，可能不小；為自己加上讀取權限後重新掃描即可計入。其餘是系統或其他使用者自己保留的目錄，幾乎不佔空間。</translation>
    </message>
    <message>
        <source>这些文件夹在你自己的个人文件夹里，但权限不允许你的账户读取，大小没有计入，可能不小；给自己加上读取权限后重新扫描即可计入。</source>
        <translation>這些資料夾在你自己的個人資料夾裡，但權限不允許你的帳號讀取，大小沒有計入，可能不小；為自己加上讀取權限後重新掃描即可計入。</translation>
    </message>
    <message>
        <source>这个文件夹里的内容都不占用磁盘空间。</source>
        <translation>這個資料夾裡的內容都不佔用磁碟空間。</translation>
    </message>
    <message>
        <source>Sorvek 已在运行，但它的窗口没有回应</source>
        <translation>Sorvek 已在執行，但它的視窗沒有回應</translation>
    </message>
    <message>
        <source>请切换到已打开的 Sorvek 窗口，或结束它后再试。</source>
        <translation>請切換到已開啟的 Sorvek 視窗，或結束它後再試。</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项已放回原处</source>
        <translation>
            <numerusform>%lld 項已放回原處</numerusform>
        </translation>
    </message>
    <message>
        <source>   onClose 回调</source>
        <translation>   onClose 回呼</translation>
    </message>
    <message>
        <source>1  打开预览 A</source>
        <translation>1  打開預覽 A</translation>
    </message>
    <message>
        <source>2  关闭预览</source>
        <translation>2  關閉預覽</translation>
    </message>
    <message>
        <source>3  再打开预览 A（此前在这里崩）</source>
        <translation>3  再打開預覽 A（此前在這裡當掉）</translation>
    </message>
    <message>
        <source>4  换成 B（窗口开着直接切换）</source>
        <translation>4  換成 B（視窗開著直接切換）</translation>
    </message>
    <message>
        <source>5  关闭预览</source>
        <translation>5  關閉預覽</translation>
    </message>
    <message>
        <source>6  再打开预览 B</source>
        <translation>6  再打開預覽 B</translation>
    </message>
    <message>
        <source>10 全部关闭</source>
        <translation>10 全部關閉</translation>
    </message>
    <message>
        <source>✅ 冒烟通过：预览窗口打开、关闭、再打开与切换内容均无崩溃</source>
        <translation>✅ 冒煙通過：預覽視窗打開、關閉、再打開與切換內容均無當機</translation>
    </message>
    <message numerus="yes">
        <source>✅ 已写出 %lld 字节 → %@</source>
        <translation>
            <numerusform>✅ 已寫出 %lld 位元組 → %@</numerusform>
        </translation>
    </message>
    <message>
        <source>扫描并渲染仪表盘：%@ → %@</source>
        <translation>掃描並繪製儀表板：%@ → %@</translation>
    </message>
    <message>
        <source>分类：</source>
        <translation>分類：</translation>
    </message>
    <message>
        <source>顶层项：</source>
        <translation>頂層項目：</translation>
    </message>
    <message>
        <source>实测 %@ · 系统报告已用 %@ · 差额 %@，说明展开</source>
        <translation>實測 %@ · 系統回報已用 %@ · 差額 %@，說明展開</translation>
    </message>
    <message>
        <source>实测 %@ · 系统报告已用 %@ · 差额 %@，说明收起</source>
        <translation>實測 %@ · 系統回報已用 %@ · 差額 %@，說明收合</translation>
    </message>
    <message numerus="yes">
        <source>查询 "%@" 命中 %lld 条：</source>
        <translation>
            <numerusform>查詢「%@」命中 %lld 筆：</numerusform>
        </translation>
    </message>
    <message>
        <source>❌ 擦屏幕冒烟失败：</source>
        <translation>❌ 擦螢幕冒煙失敗：</translation>
    </message>
    <message>
        <source>1  进入擦屏幕模式</source>
        <translation>1  進入擦螢幕模式</translation>
    </message>
    <message numerus="yes">
        <source>%lld 块屏都盖上了黑窗</source>
        <translation>
            <numerusform>%lld 個螢幕都蓋上了黑色視窗</numerusform>
        </translation>
    </message>
    <message>
        <source>2  按住 Esc 后松开 —— 应取消，不退出</source>
        <translation>2  按住 Esc 後放開 —— 應取消，不離開</translation>
    </message>
    <message>
        <source>松手取消后仍在擦屏幕模式</source>
        <translation>放開取消後仍在擦螢幕模式</translation>
    </message>
    <message>
        <source>3  按住 Esc 满 %@ 秒 —— 应退出</source>
        <translation>3  按住 Esc 滿 %@ 秒 —— 應離開</translation>
    </message>
    <message>
        <source>长按退出，黑窗已全部关闭</source>
        <translation>長按離開，黑色視窗已全部關閉</translation>
    </message>
    <message>
        <source>4  再次进入（窗口不复用；2.1.2 的崩溃就在这条重复开关的路径上）</source>
        <translation>4  再次進入（視窗不重複使用；2.1.2 的當機就在這條重複開關的路徑上）</translation>
    </message>
    <message>
        <source>刚进入时的失活抖动被忽略</source>
        <translation>剛進入時的短暫失去焦點被忽略</translation>
    </message>
    <message>
        <source>5  抖动复查 —— app 仍在前台就不该误退</source>
        <translation>5  失去焦點複查 —— App 仍在前景就不該誤離開</translation>
    </message>
    <message>
        <source>复查看到 app 仍在前台，没有误退</source>
        <translation>複查看到 App 仍在前景，沒有誤離開</translation>
    </message>
    <message>
        <source>   – app 真的失去了前台，复查退出正确；重新进入继续</source>
        <translation>   – App 真的離開了前景，複查後離開正確；重新進入繼續</translation>
    </message>
    <message>
        <source>6  模拟 Cmd-Tab 走掉 —— 安全退出</source>
        <translation>6  模擬 Alt+Tab 切走 —— 安全離開</translation>
    </message>
    <message>
        <source>app 失活后自动退出</source>
        <translation>App 失去焦點後自動離開</translation>
    </message>
    <message>
        <source>7  再次进入后模拟插拔显示器 —— 安全退出</source>
        <translation>7  再次進入後模擬插拔顯示器 —— 安全離開</translation>
    </message>
    <message>
        <source>显示器配置变化后自动退出</source>
        <translation>顯示器配置變化後自動離開</translation>
    </message>
    <message>
        <source>✅ 冒烟通过：擦屏幕模式进入 / 取消 / 长按退出 / 安全退出 / 重复开关无崩溃</source>
        <translation>✅ 冒煙通過：擦螢幕模式進入 / 取消 / 長按離開 / 安全離開 / 重複開關無當機</translation>
    </message>
    <message>
        <source>这个文件夹位于系统的虚拟文件系统上（如 /proc、/sys）：里面的内容由系统即时生成，不占用磁盘空间，扫描不计入这类文件系统。</source>
        <translation>這個資料夾位於系統的虛擬檔案系統上（如 /proc、/sys）：裡面的內容由系統即時產生，不佔用磁碟空間，掃描不計入這類檔案系統。</translation>
    </message>
    <message>
        <source>无需检查</source>
        <translation>無需檢查</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：其他用户可以改动通往主文件夹的路径，因此不会移到那里的废纸篓。</source>
        <translation>以另一個使用者的身分執行：其他使用者可以改動通往家目錄的路徑，因此不會移到那裡的垃圾桶。</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：废纸篓所在的文件夹不存在，应由主文件夹的所有者建立，因此未移动。</source>
        <translation>以另一個使用者的身分執行：垃圾桶所在的資料夾不存在，應由家目錄的擁有者建立，因此未移動。</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：通往废纸篓的路径上有不属于主文件夹所有者的项目，因此未移动。</source>
        <translation>以另一個使用者的身分執行：通往垃圾桶的路徑上有不屬於家目錄擁有者的項目，因此未移動。</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行，却无法把建立的项目交给主文件夹的所有者，因此未移动。</source>
        <translation>以另一個使用者的身分執行，卻無法把建立的項目交給家目錄的擁有者，因此未移動。</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：这个项目所在的磁盘不属于主文件夹的所有者，那里也没有其废纸篓，因此未移动。</source>
        <translation>以另一個使用者的身分執行：這個項目所在的磁碟不屬於家目錄的擁有者，那裡也沒有其垃圾桶，因此未移動。</translation>
    </message>
    <message>
        <source>中间的文件夹</source>
        <translation>中間的資料夾</translation>
    </message>
    <message>
        <source>本次移入的项目都已放回原处</source>
        <translation>本次移入的項目都已放回原處</translation>
    </message>
    <message>
        <source>已放回原处</source>
        <translation>已放回原處</translation>
    </message>
    <message numerus="yes">
        <source>+ %lld 项小项</source>
        <translation>
            <numerusform>+ %lld 項小項</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ 及另外 %lld 项</source>
        <translation>
            <numerusform>%@ 及另外 %lld 項</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>已移到废纸篓 %@ · %lld 项未能删除</source>
        <translation>
            <numerusform>已移到垃圾桶 %@ · %lld 項未能刪除</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个文件另有硬链接，移走后不会释放空间。</source>
        <translation>
            <numerusform>%lld 個檔案另有硬連結，移走後不會釋放空間。</numerusform>
        </translation>
    </message>
    <message>
        <source>%@：%@</source>
        <translation>%@：%@</translation>
    </message>
    <message>
        <source>大小计在另一个硬链接处：%@</source>
        <translation>大小計在另一個硬連結處：%@</translation>
    </message>
    <message numerus="yes">
        <source>其中 %lld 个文件（%@）已计在另一个硬链接处</source>
        <translation>
            <numerusform>其中 %lld 個檔案（%@）已計在另一個硬連結處</numerusform>
        </translation>
    </message>
    <message>
        <source>计在 %@</source>
        <translation>計在 %@</translation>
    </message>
    <message>
        <source>硬链接</source>
        <translation>硬連結</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个文件另有硬链接</source>
        <translation>
            <numerusform>%lld 個檔案另有硬連結</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>其中 %lld 个文件另有硬链接；单独移走可释放 %@</source>
        <translation>
            <numerusform>其中 %lld 個檔案另有硬連結；單獨移走可釋放 %@</numerusform>
        </translation>
    </message>
</context>
</TS>
