<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Sorvek</name>
    <message>
        <source>欢迎使用 Sorvek</source>
        <translation>Welcome to Sorvek</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>最大文件</source>
        <translation>Largest Files</translation>
    </message>
    <message>
        <source>看清磁盘空间，安心清理</source>
        <translation>See where your disk space goes, and clean up with confidence</translation>
    </message>
    <message>
        <source>云同步</source>
        <translation>Cloud sync</translation>
    </message>
    <message>
        <source>Windows 分区</source>
        <translation>Windows partition</translation>
    </message>
    <message>
        <source>SMB 网络卷</source>
        <translation>SMB network volume</translation>
    </message>
    <message>
        <source>AFP 网络卷</source>
        <translation>AFP network volume</translation>
    </message>
    <message>
        <source>NFS 网络卷</source>
        <translation>NFS network volume</translation>
    </message>
    <message>
        <source>WebDAV 卷</source>
        <translation>WebDAV volume</translation>
    </message>
    <message>
        <source>刚刚</source>
        <translation>just now</translation>
    </message>
    <message>
        <source>%lld 分钟前</source>
        <translation>%lld min ago</translation>
    </message>
    <message>
        <source>%lld 小时前</source>
        <translation>%lld hr ago</translation>
    </message>
    <message>
        <source>昨天 %@</source>
        <translation>yesterday %@</translation>
    </message>
    <message numerus="yes">
        <source>%lld 天前</source>
        <translation>
            <numerusform>%lld day ago</numerusform>
            <numerusform>%lld days ago</numerusform>
        </translation>
    </message>
    <message>
        <source>应用程序</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>照片</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>视频</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>文档</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>开发</source>
        <translation>Developer</translation>
    </message>
    <message>
        <source>压缩 / 镜像</source>
        <translation>Archives &amp; Disk Images</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>❌ 渲染失败</source>
        <translation>❌ Rendering failed</translation>
    </message>
    <message>
        <source>❌ 编码 PNG 失败</source>
        <translation>❌ PNG encoding failed</translation>
    </message>
    <message>
        <source>❌ 写文件失败：</source>
        <translation>❌ Could not write the file: </translation>
    </message>
    <message>
        <source>用法: --smoke-preview &lt;文件A&gt; &lt;文件B&gt;</source>
        <translation>Usage: --smoke-preview &lt;fileA&gt; &lt;fileB&gt;</translation>
    </message>
    <message>
        <source> 等</source>
        <translation> and more</translation>
    </message>
    <message>
        <source>%@ 模拟器缓存</source>
        <translation>%@ Simulator Caches</translation>
    </message>
    <message>
        <source>%@（%@）模拟器缓存</source>
        <translation>%@ (%@) Simulator Caches</translation>
    </message>
    <message numerus="yes">
        <source>·%lld 个近期活跃项目已自动排除</source>
        <translation>
            <numerusform> · %lld recently active item excluded automatically</numerusform>
            <numerusform> · %lld recently active items excluded automatically</numerusform>
        </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>创意软件</source>
        <translation>Creative</translation>
    </message>
    <message>
        <source>安全可删</source>
        <translation>Safe to Remove</translation>
    </message>
    <message>
        <source>已默认选中</source>
        <translation>Selected by default</translation>
    </message>
    <message>
        <source>建议检查</source>
        <translation>Worth Checking</translation>
    </message>
    <message>
        <source>开发工具</source>
        <translation>Developer Tools</translation>
    </message>
    <message>
        <source>操作未完成，请重试</source>
        <translation>The operation did not finish. Please try again.</translation>
    </message>
    <message>
        <source>概览</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>浏览器</source>
        <translation>Browsers</translation>
    </message>
    <message>
        <source>清理建议</source>
        <translation>Cleanup Suggestions</translation>
    </message>
    <message>
        <source>特权助手</source>
        <translation>Privileged Helper</translation>
    </message>
    <message>
        <source>登录代理</source>
        <translation>Login Agent</translation>
    </message>
    <message>
        <source>系统守护进程</source>
        <translation>System Daemon</translation>
    </message>
    <message>
        <source>通讯</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>需手动确认</source>
        <translation>Needs Manual Confirmation</translation>
    </message>
    <message>
        <source>Sorvek 反馈</source>
        <translation>Sorvek Feedback</translation>
    </message>
    <message>
        <source>好</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>已把支持邮箱 %@ 复制到剪贴板,可粘贴到浏览器或任意邮件 app 里使用。</source>
        <translation>The support address %@ has been copied to the clipboard. Paste it into your browser or any mail app.</translation>
    </message>
    <message>
        <source>没找到默认邮件客户端</source>
        <translation>No Default Mail App Found</translation>
    </message>
    <message>
        <source>请在下方描述你的反馈或问题(可中英文均可):</source>
        <translation>Please describe your feedback or problem below (Chinese or English):</translation>
    </message>
    <message numerus="yes">
        <source>其他 (%lld 项)</source>
        <translation>
            <numerusform>Other (%lld item)</numerusform>
            <numerusform>Other (%lld items)</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ · 占 %@</source>
        <translation>%@ · %@ of this folder</translation>
    </message>
    <message>
        <source>较小项目已合并 · 点击展开列表</source>
        <translation>Smaller items merged · Click to show the list</translation>
    </message>
    <message>
        <source>屏幕有点脏?</source>
        <translation>Screen a little dirty?</translation>
    </message>
    <message>
        <source>不限修改时间</source>
        <translation>Any Date</translation>
    </message>
    <message>
        <source>不限大小</source>
        <translation>Any Size</translation>
    </message>
    <message>
        <source>手动</source>
        <translation>Manually</translation>
    </message>
    <message>
        <source>打开上次位置</source>
        <translation>Open Last Location</translation>
    </message>
    <message>
        <source>显示概览</source>
        <translation>Show Overview</translation>
    </message>
    <message>
        <source>每周一次</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>每天一次</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>每月一次</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>自动扫描</source>
        <translation>Scan Automatically</translation>
    </message>
    <message>
        <source>至少 %@</source>
        <translation>At least %@</translation>
    </message>
    <message numerus="yes">
        <source>超过 %lld 天未修改</source>
        <translation>
            <numerusform>Not modified for over %lld day</numerusform>
            <numerusform>Not modified for over %lld days</numerusform>
        </translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Follow System</translation>
    </message>
    <message>
        <source>包含改进与修复。</source>
        <translation>Includes improvements and fixes.</translation>
    </message>
    <message>
        <source>Sorvek 正从只读的磁盘映像（DMG）中运行。</source>
        <translation>Sorvek is running from a read-only location.</translation>
    </message>
    <message>
        <source>没有权限写入 %@。</source>
        <translation>No permission to write to %@.</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>上次更新没有完成</source>
        <translation>The Last Update Did Not Finish</translation>
    </message>
    <message>
        <source>Sorvek 无法替换自己所在位置的应用包（可能是从 DMG 直接运行，或没有写入权限）。请把 Sorvek 拖到「应用程序」文件夹后再试，或从下载页手动更新。</source>
        <translation>Sorvek cannot replace itself where it is installed (it may be running from a read-only location, or lack write permission). Move Sorvek to a folder you can write to and try again, or update manually from the download page.</translation>
    </message>
    <message>
        <source>检查更新失败</source>
        <translation>Update Check Failed</translation>
    </message>
    <message>
        <source>暂时无法连接更新服务器，请稍后再试。</source>
        <translation>Cannot reach the update server right now. Please try again later.</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>You're Up to Date</translation>
    </message>
    <message>
        <source>Sorvek %@ 已是最新。</source>
        <translation>Sorvek %@ is the latest version.</translation>
    </message>
    <message>
        <source>发现新版本 Sorvek %@</source>
        <translation>A New Version Is Available: Sorvek %@</translation>
    </message>
    <message>
        <source>请先把 Sorvek 拖到「应用程序」文件夹再更新，或从下载页手动下载新版。</source>
        <translation>Move Sorvek to a folder you can write to before updating, or download the new version from the download page.</translation>
    </message>
    <message>
        <source>打开下载页</source>
        <translation>Open Download Page</translation>
    </message>
    <message>
        <source>下载并安装</source>
        <translation>Download and Install</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>Download Failed</translation>
    </message>
    <message>
        <source>无法下载更新包，已为你打开下载页。</source>
        <translation>The update could not be downloaded. The download page has been opened for you.</translation>
    </message>
    <message>
        <source>更新包无效</source>
        <translation>Invalid Update</translation>
    </message>
    <message>
        <source>无法读取更新包，已为你打开下载页。</source>
        <translation>The update could not be read. The download page has been opened for you.</translation>
    </message>
    <message>
        <source>更新被拒绝</source>
        <translation>Update Rejected</translation>
    </message>
    <message>
        <source>下载的更新包签名不符（非预期开发者），已中止安装以保护你的安全。</source>
        <translation>The downloaded update is not signed by the expected developer. Installation was stopped to keep you safe.</translation>
    </message>
    <message>
        <source>更新包与公告的版本或应用身份不符，已中止安装。</source>
        <translation>The update does not match the announced version or application identity. Installation was stopped.</translation>
    </message>
    <message>
        <source>安装失败</source>
        <translation>Installation Failed</translation>
    </message>
    <message>
        <source>无法准备更新文件，已为你打开下载页。</source>
        <translation>The update files could not be prepared. The download page has been opened for you.</translation>
    </message>
    <message>
        <source>无法完成替换，已为你打开下载页。</source>
        <translation>The replacement could not be completed. The download page has been opened for you.</translation>
    </message>
    <message numerus="yes">
        <source>查看这 %lld 项</source>
        <translation>
            <numerusform>Show This %lld Item</numerusform>
            <numerusform>Show These %lld Items</numerusform>
        </translation>
    </message>
    <message>
        <source>在 Finder 中打开此文件夹</source>
        <translation>Open This Folder in the File Manager</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>Quick Preview</translation>
    </message>
    <message>
        <source>在 Finder 中显示</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>进入此文件夹</source>
        <translation>Go Into This Folder</translation>
    </message>
    <message>
        <source>移到废纸篓</source>
        <translation>Move to Trash</translation>
    </message>
    <message>
        <source>== Sorvek 自检 ==</source>
        <translation>== Sorvek Self-Test ==</translation>
    </message>
    <message>
        <source>扫描：</source>
        <translation>Scanning: </translation>
    </message>
    <message>
        <source>（并发 %lld）</source>
        <translation> (concurrency %lld)</translation>
    </message>
    <message>
        <source>❌ 扫描失败或被取消</source>
        <translation>❌ Scan failed or was canceled</translation>
    </message>
    <message numerus="yes">
        <source>扫描完成：%@（约 %d 个文件，%.2fs）</source>
        <translation>
            <numerusform>Scan finished: %@ (about %d file, %.2fs)</numerusform>
            <numerusform>Scan finished: %@ (about %d files, %.2fs)</numerusform>
        </translation>
    </message>
    <message>
        <source>顶层子项：</source>
        <translation>Top-level items: </translation>
    </message>
    <message numerus="yes">
        <source>布局完成：%d 个矩形（%.3fs）</source>
        <translation>
            <numerusform>Layout finished: %d rectangle (%.3fs)</numerusform>
            <numerusform>Layout finished: %d rectangles (%.3fs)</numerusform>
        </translation>
    </message>
    <message>
        <source>❌ 几何校验失败：重叠 %d 处，越界 %d 处</source>
        <translation>❌ Geometry check failed: overlaps %d, out of bounds %d</translation>
    </message>
    <message>
        <source>   最大重叠：%.2f px，最大越界：%.2f px</source>
        <translation>   Largest overlap: %.2f px, largest overflow: %.2f px</translation>
    </message>
    <message>
        <source>✅ 几何校验通过：兄弟矩形不重叠、子矩形均在父矩形内</source>
        <translation>✅ Geometry check passed: siblings do not overlap, children lie inside their parents</translation>
    </message>
    <message>
        <source>== Sorvek 清理引擎自检 ==</source>
        <translation>== Sorvek Cleanup Engine Self-Test ==</translation>
    </message>
    <message>
        <source>❌ 扫描失败</source>
        <translation>❌ Scan failed</translation>
    </message>
    <message>
        <source>扫描完成：</source>
        <translation>Scan finished: </translation>
    </message>
    <message>
        <source>（未识别到可清理项）</source>
        <translation>(nothing to clean up found)</translation>
    </message>
    <message numerus="yes">
        <source>可释放：%@，共 %lld 条建议</source>
        <translation>
            <numerusform>Can free: %@ in %lld suggestion</numerusform>
            <numerusform>Can free: %@ in %lld suggestions</numerusform>
        </translation>
    </message>
    <message>
        <source>🟢安全</source>
        <translation>🟢 Safe</translation>
    </message>
    <message>
        <source>🟠检查</source>
        <translation>🟠 Review</translation>
    </message>
    <message numerus="yes">
        <source>（%lld 项）</source>
        <translation>
            <numerusform> (%lld item)</numerusform>
            <numerusform> (%lld items)</numerusform>
        </translation>
    </message>
    <message>
        <source>主目录</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>Operation Failed</translation>
    </message>
    <message>
        <source>发现新增大文件</source>
        <translation>New Large Files Found</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个超过 %@ 的新文件：%@%@</source>
        <translation>
            <numerusform>%lld new file over %@: %@%@</numerusform>
            <numerusform>%lld new files over %@: %@%@</numerusform>
        </translation>
    </message>
    <message>
        <source>正在扫描「%@」</source>
        <translation>Scanning “%@”</translation>
    </message>
    <message>
        <source>取消当前扫描并开始扫描「%@」？已扫描的进度会丢失。</source>
        <translation>Cancel the current scan and start scanning “%@”? The progress so far will be lost.</translation>
    </message>
    <message>
        <source>取消当前并开始</source>
        <translation>Cancel and Start</translation>
    </message>
    <message>
        <source>继续当前扫描</source>
        <translation>Continue Current Scan</translation>
    </message>
    <message>
        <source>扫描</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>选择要分析的文件夹或磁盘</source>
        <translation>Choose a folder or disk to analyze</translation>
    </message>
    <message>
        <source>非 Mac 卷</source>
        <translation>Foreign volume</translation>
    </message>
    <message>
        <source>项目已不在原废纸篓位置，可能已还原或移除；请在 Finder 中检查</source>
        <translation>The item is no longer where it was in the Trash and may have been restored or removed; check in the file manager</translation>
    </message>
    <message>
        <source>废纸篓中的项目已被替换，未永久删除；请在 Finder 中检查</source>
        <translation>The item in the Trash was replaced and has not been deleted permanently; check in the file manager</translation>
    </message>
    <message>
        <source>这个项目中有另一个磁盘的挂载点，未永久删除。</source>
        <translation type="vanished">This item contains the mount point of another disk and was not deleted permanently.</translation>
    </message>
    <message>
        <source>废纸篓位于这个文件夹之内，无法把它移到废纸篓。</source>
        <translation>The Trash is inside this folder, so the folder cannot be moved to the Trash.</translation>
    </message>
    <message>
        <source>移动时这个位置上的项目被换成了别的项目，它已留在废纸篓中；请在 Finder 中检查。</source>
        <translation>The item at this location was replaced by another during the move, so it was left in the Trash; check in the file manager.</translation>
    </message>
    <message>
        <source>这个项目不在废纸篓中，未永久删除。</source>
        <translation>This item is not in the Trash and was not deleted permanently.</translation>
    </message>
    <message>
        <source>没有权限移动或删除这个项目。</source>
        <translation>No permission to move or delete this item.</translation>
    </message>
    <message>
        <source>这个项目所在的磁盘是只读的。</source>
        <translation>The disk this item is on is read-only.</translation>
    </message>
    <message>
        <source>这个项目与它的废纸篓不在同一个磁盘上；移到那里需要复制，因此未移动。</source>
        <translation>This item is not on the same disk as its Trash; moving it there would mean copying it, so it was not moved.</translation>
    </message>
    <message>
        <source>这个项目正在使用中（例如是挂载点），或在操作时被改动。</source>
        <translation>This item is in use (a mount point, for example) or was changed during the operation.</translation>
    </message>
    <message>
        <source>磁盘空间不足。</source>
        <translation>Not enough disk space.</translation>
    </message>
    <message>
        <source>DerivedData（Xcode 构建产物）</source>
        <translation>DerivedData (Xcode Build Products)</translation>
    </message>
    <message>
        <source>所有项目的中间编译产物，删除后下次构建会自动重新生成</source>
        <translation>Intermediate build products of all projects; the next build regenerates them</translation>
    </message>
    <message>
        <source>Xcode 设备支持与模拟器缓存</source>
        <translation>Xcode Device Support and Simulator Caches</translation>
    </message>
    <message>
        <source>旧设备调试支持与模拟器缓存，连接设备或启动模拟器时按需重建</source>
        <translation>Debug support for old devices and simulator caches; rebuilt when a device connects or a simulator starts</translation>
    </message>
    <message>
        <source>系统缓存与日志</source>
        <translation>Caches and Logs</translation>
    </message>
    <message>
        <source>~/Library/Caches 与 Logs 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项（Homebrew、pip、JetBrains 等）可单独取消勾选</source>
        <translation type="vanished">Application caches in ~/.cache, largest first; applications rebuild them on demand. Untick the ones that are costly to rebuild (Homebrew, pip, JetBrains and the like)</translation>
    </message>
    <message>
        <source>SwiftPM 构建产物（.build）</source>
        <translation>SwiftPM Build Products (.build)</translation>
    </message>
    <message>
        <source>Swift 包的构建缓存，下次构建会自动重新生成</source>
        <translation>Build cache of Swift packages; the next build regenerates it</translation>
    </message>
    <message>
        <source>Cargo 构建产物（target）</source>
        <translation>Cargo Build Products (target)</translation>
    </message>
    <message>
        <source>Rust 项目的构建缓存，下次 cargo build 会自动重新生成</source>
        <translation>Build cache of Rust projects; the next cargo build regenerates it</translation>
    </message>
    <message>
        <source>Maven 构建产物（target）</source>
        <translation>Maven Build Products (target)</translation>
    </message>
    <message>
        <source>Java 项目的构建输出，下次 mvn 构建会自动重新生成</source>
        <translation>Build output of Java projects; the next mvn build regenerates it</translation>
    </message>
    <message>
        <source>Gradle 构建产物（build）</source>
        <translation>Gradle Build Products (build)</translation>
    </message>
    <message>
        <source>Gradle 项目的构建输出，下次构建会自动重新生成</source>
        <translation>Build output of Gradle projects; the next build regenerates it</translation>
    </message>
    <message>
        <source>Python 字节码缓存（__pycache__）</source>
        <translation>Python Bytecode Caches (__pycache__)</translation>
    </message>
    <message>
        <source>Python 运行时自动生成的字节码缓存，删除后按需重建</source>
        <translation>Bytecode caches Python writes on its own; rebuilt on demand</translation>
    </message>
    <message numerus="yes">
        <source>node_modules（%lld 个项目）</source>
        <translation>
            <numerusform>node_modules (%lld project)</numerusform>
            <numerusform>node_modules (%lld projects)</numerusform>
        </translation>
    </message>
    <message>
        <source>依赖目录，可重新 npm / yarn install 还原</source>
        <translation>Dependency folders; npm / yarn install restores them</translation>
    </message>
    <message numerus="yes">
        <source>Pods（%lld 个项目）</source>
        <translation>
            <numerusform>Pods (%lld project)</numerusform>
            <numerusform>Pods (%lld projects)</numerusform>
        </translation>
    </message>
    <message>
        <source>CocoaPods 依赖目录，可重新 pod install 还原</source>
        <translation>CocoaPods dependency folders; pod install restores them</translation>
    </message>
    <message numerus="yes">
        <source>Python 虚拟环境（%lld 个）</source>
        <translation>
            <numerusform>Python Virtual Environments (%lld)</numerusform>
            <numerusform>Python Virtual Environments (%lld)</numerusform>
        </translation>
    </message>
    <message>
        <source>Python 虚拟环境，重建后 pip install 即可还原</source>
        <translation>Python virtual environments; recreate them and pip install to restore</translation>
    </message>
    <message>
        <source>长期未使用的应用</source>
        <translation>Apps Not Used for a Long Time</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个 app 超 %lld 天未打开：%@</source>
        <translation>
            <numerusform>%lld app not opened for over %lld days: %@</numerusform>
            <numerusform>%lld apps not opened for over %lld days: %@</numerusform>
        </translation>
    </message>
    <message>
        <source>从未打开过的应用</source>
        <translation>Apps Never Opened</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个 app 安装超 %lld 天但 Spotlight 未见使用记录：%@</source>
        <translation>
            <numerusform>%lld app installed over %lld days ago with no record of use: %@</numerusform>
            <numerusform>%lld apps installed over %lld days ago with no record of use: %@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>有 %lld 项未能删除（可能无权限或正在使用）。</source>
        <translation>
            <numerusform>%lld item could not be removed (no permission, or in use).</numerusform>
            <numerusform>%lld items could not be removed (no permission, or in use).</numerusform>
        </translation>
    </message>
    <message>
        <source>自扫描后已被替换成别的文件或文件夹，未删除；请重新扫描后再清理</source>
        <translation>Replaced by another file or folder since the scan and not removed; scan again before cleaning up</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项</source>
        <translation>
            <numerusform>%lld item</numerusform>
            <numerusform>%lld items</numerusform>
        </translation>
    </message>
    <message>
        <source>扫描根或聚合占位不可删除</source>
        <translation>The scanned folder itself or a group of small items cannot be removed</translation>
    </message>
    <message>
        <source>清理完成</source>
        <translation>Cleanup Finished</translation>
    </message>
    <message>
        <source>已移到废纸篓 %@ · 清空废纸篓后即可释放</source>
        <translation>Moved %@ to the Trash · Empty the Trash to free the space</translation>
    </message>
    <message numerus="yes">
        <source>%@ · %lld 个文件</source>
        <translation>
            <numerusform>%@ · %lld file</numerusform>
            <numerusform>%@ · %lld files</numerusform>
        </translation>
    </message>
    <message>
        <source>这是一个符号链接：只会移走链接本身，不动它指向的内容。</source>
        <translation>This is a symbolic link: only the link itself is moved, not what it points to.</translation>
    </message>
    <message>
        <source>可随时从废纸篓恢复。</source>
        <translation>You can restore it from the Trash at any time.</translation>
    </message>
    <message>
        <source>正在计算移走后可释放的空间…</source>
        <translation>Measuring the space the move frees…</translation>
    </message>
    <message>
        <source>将「%@」移到废纸篓？</source>
        <translation>Move “%@” to the Trash?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>无法移到废纸篓：%@</source>
        <translation>Could not move to the Trash: %@</translation>
    </message>
    <message>
        <source>该项目自扫描后已被替换成别的文件或目录，未删除。请重新扫描后再操作。</source>
        <translation>This item was replaced by another file or folder since the scan and was not removed. Scan again and retry.</translation>
    </message>
    <message numerus="yes">
        <source>将所选 %lld 项移到废纸篓？</source>
        <translation>
            <numerusform>Move the %lld selected item to the Trash?</numerusform>
            <numerusform>Move the %lld selected items to the Trash?</numerusform>
        </translation>
    </message>
    <message>
        <source>共 %@。请检查以下全部项目，包含其他筛选条件下保留的选择。可随时从废纸篓恢复。</source>
        <translation>%@ in total. Check all the items below, including selections kept under other filters. You can restore them from the Trash at any time.</translation>
    </message>
    <message>
        <source>手动选择</source>
        <translation>Manual Selection</translation>
    </message>
    <message numerus="yes">
        <source>永久删除这 %lld 项？</source>
        <translation>
            <numerusform>Delete This %lld Item Permanently?</numerusform>
            <numerusform>Delete These %lld Items Permanently?</numerusform>
        </translation>
    </message>
    <message>
        <source>将从废纸篓中彻底删除本次移入的 %@，无法恢复。废纸篓里的其他内容不受影响。</source>
        <translation>The %@ moved to the Trash by this cleanup will be deleted for good and cannot be recovered. Everything else in the Trash stays.</translation>
    </message>
    <message>
        <source>永久删除</source>
        <translation>Delete Permanently</translation>
    </message>
    <message>
        <source>打开 Sorvek</source>
        <translation>Open Sorvek</translation>
    </message>
    <message>
        <source>退出 Sorvek</source>
        <translation>Quit Sorvek</translation>
    </message>
    <message>
        <source>磁盘使用率</source>
        <translation>Disk usage</translation>
    </message>
    <message>
        <source>磁盘访问</source>
        <translation>Disk access</translation>
    </message>
    <message>
        <source>重新检查</source>
        <translation>Check Again</translation>
    </message>
    <message>
        <source>Sorvek 不会自动出现在列表里：在「完整磁盘访问权限」点 ＋ 选择 Sorvek（或把它从 Finder 拖进去），再打开开关。授权后可统计系统文件夹与其他用户数据；未授权时这些区域会被跳过</source>
        <translation>Linux has no separate disk-access permission: every folder your file permissions let you read is counted; folders you may not read are counted as protected.</translation>
    </message>
    <message>
        <source>当前以命令行方式运行，无法授予完整磁盘访问——请先用 scripts/bundle.sh 打包成 Sorvek.app 再授权</source>
        <translation>Linux has no separate disk-access permission: every folder your file permissions let you read is counted; folders you may not read are counted as protected.</translation>
    </message>
    <message>
        <source>最近</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>清除最近列表</source>
        <translation>Clear Recent List</translation>
    </message>
    <message>
        <source>清空起始页的「最近」列表</source>
        <translation>Empties the “Recent” list of the start page</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>Data files</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore Defaults</translation>
    </message>
    <message>
        <source>恢复默认设置…</source>
        <translation>Restore Default Settings…</translation>
    </message>
    <message>
        <source>所有 tab 的设置回到默认值；最近列表与已忽略路径不受影响</source>
        <translation>Every tab’s settings go back to their defaults; the recent list and the ignored paths stay.</translation>
    </message>
    <message>
        <source>已授予完整磁盘访问</source>
        <translation>Access granted</translation>
    </message>
    <message>
        <source>未授予完整磁盘访问</source>
        <translation type="vanished">Access not granted</translation>
    </message>
    <message>
        <source>恢复所有默认设置？</source>
        <translation>Restore all default settings?</translation>
    </message>
    <message>
        <source>外观、语言、扫描与清理规则、通知等都会回到默认值。最近列表与已忽略路径不受影响。</source>
        <translation>Appearance, language, scan and cleanup rules, notifications and the rest go back to their defaults. The recent list and the ignored paths are not affected.</translation>
    </message>
    <message>
        <source>自动排除近期活跃项目的依赖目录</source>
        <translation>Leave out dependency folders of recently active projects</translation>
    </message>
    <message numerus="yes">
        <source>%lld 天内有活动视为活跃</source>
        <translation>
            <numerusform>Active if changed within %lld day</numerusform>
            <numerusform>Active if changed within %lld days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>超过 %lld 天未打开列入建议检查</source>
        <translation>
            <numerusform>Suggest for review when not opened for over %lld day</numerusform>
            <numerusform>Suggest for review when not opened for over %lld days</numerusform>
        </translation>
    </message>
    <message>
        <source>清理结束后发送系统通知</source>
        <translation>Send a notification when a cleanup ends</translation>
    </message>
    <message>
        <source>扫描后发现新增大文件时通知我</source>
        <translation>Notify me of new large files found by a scan</translation>
    </message>
    <message>
        <source>活跃项目</source>
        <translation>Active projects</translation>
    </message>
    <message>
        <source>node_modules / Pods / 虚拟环境；按所在 Git 仓库最近一次活动时间判断</source>
        <translation>node_modules / Pods / virtual environments; judged by the latest activity of their Git repository</translation>
    </message>
    <message>
        <source>活跃判定</source>
        <translation>Active means</translation>
    </message>
    <message>
        <source>未用应用</source>
        <translation>Unused apps</translation>
    </message>
    <message>
        <source>已忽略</source>
        <translation>Ignored</translation>
    </message>
    <message>
        <source>大文件提醒</source>
        <translation>Large files</translation>
    </message>
    <message>
        <source>在清理页对某项点「忽略」后会记在这里，不再进入建议</source>
        <translation>Items you choose “Ignore” for on the cleanup page are listed here and no longer suggested</translation>
    </message>
    <message>
        <source>二进制(2³⁰ 字节为 1 GiB),数字略小但更精确</source>
        <translation>Binary (2³⁰ bytes make 1 GiB): slightly smaller figures, more exact</translation>
    </message>
    <message>
        <source>十进制(10⁹ 字节为 1 GB),与 Finder 一致</source>
        <translation>Decimal (10⁹ bytes make 1 GB), as most file managers count</translation>
    </message>
    <message>
        <source>登录时自动启动 Sorvek</source>
        <translation>Start Sorvek when you log in</translation>
    </message>
    <message>
        <source>显示磁盘使用率</source>
        <translation>Show disk usage in the system tray</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>立即生效;部分系统菜单(如「关于」「服务」)需重启 app 后才换语言</source>
        <translation>Applies at once; a few menus change language after a restart of the app</translation>
    </message>
    <message>
        <source>存储单位</source>
        <translation>Size unit</translation>
    </message>
    <message>
        <source>登录项</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>菜单栏</source>
        <translation>System tray</translation>
    </message>
    <message>
        <source>关掉后关闭主窗口即退出 Sorvek</source>
        <translation>When off, closing the main window quits Sorvek</translation>
    </message>
    <message>
        <source>Finder 菜单</source>
        <translation>File manager</translation>
    </message>
    <message>
        <source>打开系统设置…</source>
        <translation>Open Applications Folder…</translation>
    </message>
    <message>
        <source>在 Finder 里右键文件夹 →「服务」→「用 Sorvek 分析」。macOS 默认不勾选第三方服务，需在「键盘 → 键盘快捷键 → 服务 → 文件和文件夹」里手动打开。</source>
        <translation>In your file manager, right-click a folder → “Open With” → “Sorvek”.</translation>
    </message>
    <message>
        <source>已启用</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>全部恢复</source>
        <translation>Restore All</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>磁盘</source>
        <translation>Disk</translation>
    </message>
    <message>
        <source>尚未扫描</source>
        <translation>Not scanned yet</translation>
    </message>
    <message>
        <source>上次扫描 %@</source>
        <translation>Last scan %@</translation>
    </message>
    <message>
        <source>已用 %@ · 可用 %@</source>
        <translation>%@ used · %@ available</translation>
    </message>
    <message>
        <source>%lld</source>
        <translation>%lld</translation>
    </message>
    <message>
        <source>本周</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>占用最多</source>
        <translation>Largest</translation>
    </message>
    <message>
        <source>可释放 %@</source>
        <translation>%@ to free</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项安全建议待清理</source>
        <translation>
            <numerusform>%lld safe suggestion to clean</numerusform>
            <numerusform>%lld safe suggestions to clean</numerusform>
        </translation>
    </message>
    <message>
        <source>查看 →</source>
        <translation>View →</translation>
    </message>
    <message>
        <source>立即扫描</source>
        <translation>Scan Now</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Settings…</translation>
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
        <translation>No automatic scan on battery</translation>
    </message>
    <message>
        <source>到期未扫描时在起始页提醒重新扫描</source>
        <translation>Remind me on the start page when a scan is due</translation>
    </message>
    <message>
        <source>启动时</source>
        <translation>At launch</translation>
    </message>
    <message>
        <source>默认位置</source>
        <translation>Default location</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>「启动时：自动扫描」扫描的位置</source>
        <translation>What “At launch: Scan automatically” scans</translation>
    </message>
    <message>
        <source>省电</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>定期提醒</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>间隔</source>
        <translation>Every</translation>
    </message>
    <message>
        <source>隐藏文件</source>
        <translation>Hidden files</translation>
    </message>
    <message>
        <source>扫描时跳过隐藏文件</source>
        <translation>Skip hidden files</translation>
    </message>
    <message>
        <source>勾选后忽略 . 开头的文件与文件夹，更快但不完整</source>
        <translation>Leaves out files and folders starting with a dot: faster but incomplete</translation>
    </message>
    <message>
        <source>符号链接</source>
        <translation>Symbolic links</translation>
    </message>
    <message>
        <source>跟随符号链接</source>
        <translation>Follow symbolic links</translation>
    </message>
    <message>
        <source>默认关闭，避免环路与重复统计</source>
        <translation>Off by default, to avoid loops and counting twice</translation>
    </message>
    <message>
        <source>跳过 Windows 分区与网络卷</source>
        <translation>Skip Windows partitions and network volumes</translation>
    </message>
    <message>
        <source>NTFS（Boot Camp 等）/ SMB / AFP / NFS 读取很慢；直接扫描该卷本身仍正常</source>
        <translation>NTFS / SMB / AFP / NFS read slowly; scanning such a volume itself still works</translation>
    </message>
    <message>
        <source>跳过云同步文件夹</source>
        <translation>Skip cloud-sync folders</translation>
    </message>
    <message>
        <source>OneDrive / Dropbox / iCloud 云盘 等;每个文件要走云端 IPC,冷扫很慢</source>
        <translation>OneDrive / Dropbox and the like: each file may go through the sync service, so a cold scan is slow</translation>
    </message>
    <message>
        <source>松开取消</source>
        <translation>Release to cancel</translation>
    </message>
    <message>
        <source>按住 Esc 退出</source>
        <translation>Hold Esc to exit</translation>
    </message>
    <message>
        <source>擦屏幕吧，按键和点击都不会生效</source>
        <translation>Wipe away: keys and clicks do nothing</translation>
    </message>
    <message>
        <source>所有更改自动保存</source>
        <translation>All changes are saved automatically</translation>
    </message>
    <message>
        <source>通用</source>
        <translation>General</translation>
    </message>
    <message>
        <source>清理</source>
        <translation>Cleanup</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Xcode iOS 模拟器废弃运行时</source>
        <translation>Unused Xcode iOS simulator runtimes</translation>
    </message>
    <message>
        <source>6 个 iOS 14–16 旧模拟器·当前项目仅使用 iOS 17/18</source>
        <translation>6 old iOS 14–16 simulators · current projects use only iOS 17/18</translation>
    </message>
    <message>
        <source>所有项目的中间编译产物·删除后下次构建会自动重新生成</source>
        <translation>Intermediate build products of every project · rebuilt by the next build</translation>
    </message>
    <message>
        <source>~/Library/Caches 与 Logs 中超 30 天未访问的项目</source>
        <translation>Items in ~/.cache not accessed for over 30 days</translation>
    </message>
    <message>
        <source>Homebrew 下载缓存</source>
        <translation>Homebrew download cache</translation>
    </message>
    <message>
        <source>已安装包的下载缓存，可重新下载</source>
        <translation>Downloads of installed packages; they can be downloaded again</translation>
    </message>
    <message>
        <source>npm / yarn 缓存</source>
        <translation>npm / yarn cache</translation>
    </message>
    <message>
        <source>包管理器缓存，安装时按需重建</source>
        <translation>Package manager cache, rebuilt on install as needed</translation>
    </message>
    <message>
        <source>旧 iOS 设备支持</source>
        <translation>Old iOS device support</translation>
    </message>
    <message>
        <source>已不连接设备的调试符号</source>
        <translation>Debug symbols of devices no longer connected</translation>
    </message>
    <message>
        <source>QuickLook 缩略图缓存</source>
        <translation>QuickLook thumbnail cache</translation>
    </message>
    <message>
        <source>预览缩略图缓存，访问时重建</source>
        <translation>Preview thumbnails, rebuilt when viewed</translation>
    </message>
    <message>
        <source>3 个 app 超 90 天未打开·DaVinci Resolve、GarageBand、iMovie</source>
        <translation>3 apps not opened for over 90 days · DaVinci Resolve, GarageBand, iMovie</translation>
    </message>
    <message>
        <source>node_modules（5 个项目）</source>
        <translation>node_modules (5 projects)</translation>
    </message>
    <message>
        <source>2 个超 90 天无 git commit·harbor-notes-v5 近期活跃，已自动排除</source>
        <translation>2 without a git commit for over 90 days · harbor-notes-v5 is active and was left out</translation>
    </message>
    <message>
        <source>大型旧下载文件</source>
        <translation>Large old downloads</translation>
    </message>
    <message>
        <source>~/Downloads 中超 90 天未访问、大于 500 MB 的文件</source>
        <translation>Files in ~/Downloads over 500 MB, not accessed for over 90 days</translation>
    </message>
    <message>
        <source>Docker 磁盘镜像</source>
        <translation>Docker disk image</translation>
    </message>
    <message>
        <source>Docker.raw 可在 Docker 设置中回收</source>
        <translation>Docker.raw can be reclaimed in the Docker settings</translation>
    </message>
    <message>
        <source>npm 全局缓存</source>
        <translation>npm global cache</translation>
    </message>
    <message>
        <source>浏览器缓存（Safari + Chrome）</source>
        <translation>Browser caches (Safari + Chrome)</translation>
    </message>
    <message>
        <source>应用日志</source>
        <translation>App logs</translation>
    </message>
    <message>
        <source>旧安装包</source>
        <translation>Old installers</translation>
    </message>
    <message>
        <source>移除前（扫描实测）</source>
        <translation>Before (measured by the scan)</translation>
    </message>
    <message>
        <source>移除后（估算）</source>
        <translation>After (estimated)</translation>
    </message>
    <message>
        <source> · %@</source>
        <translation> · %@</translation>
    </message>
    <message>
        <source>取消勾选这条建议</source>
        <translation>Untick this suggestion</translation>
    </message>
    <message>
        <source>勾选这条建议</source>
        <translation>Tick this suggestion</translation>
    </message>
    <message>
        <source>收起明细</source>
        <translation>Hide the items</translation>
    </message>
    <message>
        <source>展开明细，逐条查看 / 单独勾选</source>
        <translation>Show the items to review or tick them one by one</translation>
    </message>
    <message>
        <source>取消全选</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>忽略这条建议（不再提示）</source>
        <translation>Ignore This Suggestion (Don’t Suggest Again)</translation>
    </message>
    <message>
        <source>范围</source>
        <translation>Scope</translation>
    </message>
    <message>
        <source>改为整个扫描</source>
        <translation>Whole Scan</translation>
    </message>
    <message>
        <source>只看「%@」</source>
        <translation>Only “%@”</translation>
    </message>
    <message>
        <source>只分析结果页当前所在的文件夹</source>
        <translation>Analyse only the folder open on the result screen</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个路径不再提示</source>
        <translation>
            <numerusform>%lld path not suggested again</numerusform>
            <numerusform>%lld paths not suggested again</numerusform>
        </translation>
    </message>
    <message>
        <source>管理…</source>
        <translation>Manage…</translation>
    </message>
    <message>
        <source>为什么安全？</source>
        <translation>Why is it safe?</translation>
    </message>
    <message>
        <source>「安全可删」均为缓存或构建产物，删除后系统或下次构建会自动重建；所有项目先移到废纸篓，可随时还原。</source>
        <translation>“Safe to remove” items are caches or build products that the system or the next build recreates; everything goes to the Trash first and can be restored at any time.</translation>
    </message>
    <message>
        <source>清理历史</source>
        <translation>Cleanup History</translation>
    </message>
    <message>
        <source>上次清理 %@</source>
        <translation>Last cleanup %@</translation>
    </message>
    <message>
        <source>尚无清理记录</source>
        <translation>No cleanups yet</translation>
    </message>
    <message>
        <source>累计移到废纸篓 %@</source>
        <translation>%@ moved to the Trash in all</translation>
    </message>
    <message>
        <source>部分完成 · 请检查未完成的项目</source>
        <translation>Partly done · Check the unfinished items</translation>
    </message>
    <message>
        <source>已永久删除</source>
        <translation>Deleted for good</translation>
    </message>
    <message>
        <source>已移到废纸篓</source>
        <translation>Moved to Trash</translation>
    </message>
    <message numerus="yes">
        <source>本次共移入 %@ · 已永久删除 %lld 项</source>
        <translation>
            <numerusform>%@ moved this time · %lld item deleted for good</numerusform>
            <numerusform>%@ moved this time · %lld items deleted for good</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个项目 · 用时 %lld 秒 · 移走 %@ 个文件</source>
        <translation>
            <numerusform>%lld item · %lld s · files moved: %@</numerusform>
            <numerusform>%lld items · %lld s · files moved: %@</numerusform>
        </translation>
    </message>
    <message>
        <source>文件还在废纸篓里，磁盘空间尚未释放</source>
        <translation>The files are still in the Trash; the space is not free yet</translation>
    </message>
    <message numerus="yes">
        <source>尚有 %lld 项未完成 · %@</source>
        <translation>
            <numerusform>%lld item left · %@</numerusform>
            <numerusform>%lld items left · %@</numerusform>
        </translation>
    </message>
    <message>
        <source>检查无误后可以在这里永久删除本次移入的项目（不动废纸篓里的其他内容），或稍后在 Finder 清空废纸篓。</source>
        <translation>Once you have checked them, delete this cleanup’s items for good here (the rest of the Trash stays), or empty the Trash later in the file manager.</translation>
    </message>
    <message numerus="yes">
        <source>另有 %lld 项无法定位到废纸篓，请在 Finder 中检查</source>
        <translation>
            <numerusform>%lld more item could not be found in the Trash; check in the file manager</numerusform>
            <numerusform>%lld more items could not be found in the Trash; check in the file manager</numerusform>
        </translation>
    </message>
    <message>
        <source>重试未完成项目…</source>
        <translation>Retry the Remaining Items…</translation>
    </message>
    <message>
        <source>永久删除这些项目…</source>
        <translation>Delete These Items for Good…</translation>
    </message>
    <message>
        <source>正在处理 %lld / %lld</source>
        <translation>Processing %lld / %lld</translation>
    </message>
    <message>
        <source>下个月这些文件可能又会堆起来</source>
        <translation>These files may pile up again next month</translation>
    </message>
    <message>
        <source>启用每月提醒，满一个月后打开 Sorvek 时会提示你重新扫描</source>
        <translation>Turn on the monthly reminder and Sorvek asks you to scan again when a month has passed</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Turn On</translation>
    </message>
    <message>
        <source>磁盘清干净了，屏幕呢？</source>
        <translation>The disk is clean. And the screen?</translation>
    </message>
    <message>
        <source>擦擦屏幕</source>
        <translation>Wipe the screen</translation>
    </message>
    <message>
        <source>查看废纸篓</source>
        <translation>Show Trash</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>本次移入的项目已永久删除；可用空间以系统报告为准</source>
        <translation>This cleanup’s items are deleted for good; the free space is what the system reports</translation>
    </message>
    <message>
        <source>未永久删除的项目仍可在废纸篓中检查</source>
        <translation>Items not deleted for good can still be checked in the Trash</translation>
    </message>
    <message>
        <source>可释放空间</source>
        <translation>Space to free</translation>
    </message>
    <message numerus="yes">
        <source>· %lld 条建议</source>
        <translation>
            <numerusform>· %lld suggestion</numerusform>
            <numerusform>· %lld suggestions</numerusform>
        </translation>
    </message>
    <message>
        <source>· 占当前已用 %@</source>
        <translation>· %@ of the space used</translation>
    </message>
    <message>
        <source>范围：%@</source>
        <translation>Scope: %@</translation>
    </message>
    <message>
        <source>正在分析可清理项…</source>
        <translation>Looking for things to clean up…</translation>
    </message>
    <message>
        <source>没有发现可清理项</source>
        <translation>Nothing to clean up</translation>
    </message>
    <message>
        <source>当前范围内未识别到可安全清理的内容。</source>
        <translation>Nothing in this scope can be cleaned up safely.</translation>
    </message>
    <message numerus="yes">
        <source>已忽略 %lld 个路径，可在边栏「已忽略」里恢复。</source>
        <translation>
            <numerusform>%lld path is ignored; restore it under “Ignored” in the sidebar.</numerusform>
            <numerusform>%lld paths are ignored; restore them under “Ignored” in the sidebar.</numerusform>
        </translation>
    </message>
    <message>
        <source>%lld 项 · %@ · %@</source>
        <translation>%lld · %@ · %@</translation>
    </message>
    <message>
        <source>收起</source>
        <translation>Show Less</translation>
    </message>
    <message>
        <source>查看全部 →</source>
        <translation>Show All →</translation>
    </message>
    <message>
        <source>+ %lld 项更多 · 共 %@</source>
        <translation>+ %lld more · %@</translation>
    </message>
    <message>
        <source>只移到废纸篓，随时可恢复</source>
        <translation>Only moved to the Trash, restorable at any time</translation>
    </message>
    <message numerus="yes">
        <source>已选 %lld 类</source>
        <translation>
            <numerusform>%lld kind selected</numerusform>
            <numerusform>%lld kinds selected</numerusform>
        </translation>
    </message>
    <message>
        <source>正在移到废纸篓 %lld / %lld</source>
        <translation>Moving to Trash %lld / %lld</translation>
    </message>
    <message>
        <source>移到废纸篓（%@）</source>
        <translation>Move to Trash (%@)</translation>
    </message>
    <message>
        <source>将选中项移到废纸篓？</source>
        <translation>Move the selected items to the Trash?</translation>
    </message>
    <message numerus="yes">
        <source>将把已选 %lld 类、共 %@ 的内容移到废纸篓，可随时从废纸篓恢复。</source>
        <translation>
            <numerusform>%lld selected kind, %@ in all, will be moved to the Trash; you can restore it from the Trash at any time.</numerusform>
            <numerusform>%lld selected kinds, %@ in all, will be moved to the Trash; you can restore them from the Trash at any time.</numerusform>
        </translation>
    </message>
    <message>
        <source>清理明细</source>
        <translation>What was cleaned</translation>
    </message>
    <message>
        <source>从上到下，按移入废纸篓的大小排序</source>
        <translation>Largest first, by the size moved to the Trash</translation>
    </message>
    <message numerus="yes">
        <source>+ %lld 项小项（%@）</source>
        <translation>
            <numerusform>+ %lld small group (%@)</numerusform>
            <numerusform>+ %lld small groups (%@)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 项未能删除</source>
        <translation>
            <numerusform>%lld item could not be removed</numerusform>
            <numerusform>%lld items could not be removed</numerusform>
        </translation>
    </message>
    <message>
        <source>已忽略的路径</source>
        <translation>Ignored Paths</translation>
    </message>
    <message>
        <source>忽略此项（不再提示）</source>
        <translation>Ignore (Don’t Suggest Again)</translation>
    </message>
    <message>
        <source>上次打开 %@</source>
        <translation>Last opened %@</translation>
    </message>
    <message>
        <source>无打开记录</source>
        <translation>Never opened</translation>
    </message>
    <message>
        <source>App Store 可重装</source>
        <translation>Reinstallable from the App Store</translation>
    </message>
    <message>
        <source>%@需手动处理：%@</source>
        <translation>%@ to remove by hand: %@</translation>
    </message>
    <message numerus="yes">
        <source>一并卸载支持文件 %lld 项 · %@</source>
        <translation>
            <numerusform>Also remove %lld support file · %@</numerusform>
            <numerusform>Also remove %lld support files · %@</numerusform>
        </translation>
    </message>
    <message>
        <source>· 已保留 %lld 项</source>
        <translation>· %lld kept</translation>
    </message>
    <message>
        <source>本次清理</source>
        <translation>This Cleanup</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项 · 用时 %lld 秒</source>
        <translation>
            <numerusform>%lld item · %lld s</numerusform>
            <numerusform>%lld items · %lld s</numerusform>
        </translation>
    </message>
    <message>
        <source>磁盘状态</source>
        <translation>Disk</translation>
    </message>
    <message>
        <source>本次扫描</source>
        <translation>This scan</translation>
    </message>
    <message>
        <source>本目录移除后约 %@</source>
        <translation>About %@ left in this folder</translation>
    </message>
    <message>
        <source>系统报告可用 %@ / 共 %@</source>
        <translation>System reports %@ free of %@</translation>
    </message>
    <message>
        <source>可用空间以系统报告为准</source>
        <translation>Free space as the system reports it</translation>
    </message>
    <message>
        <source>累计成就</source>
        <translation>All Time</translation>
    </message>
    <message>
        <source>已清理 %@</source>
        <translation>%@ cleaned</translation>
    </message>
    <message numerus="yes">
        <source>共 %lld 次清理</source>
        <translation>
            <numerusform>%lld cleanup</numerusform>
            <numerusform>%lld cleanups</numerusform>
        </translation>
    </message>
    <message>
        <source>网络卷</source>
        <translation>Network volume</translation>
    </message>
    <message>
        <source>这个项目中有挂载点，未永久删除。</source>
        <translation>This item contains a mount point and was not deleted permanently.</translation>
    </message>
    <message>
        <source>这个文件夹中有挂载点，未移到废纸篓。</source>
        <translation>This folder contains a mount point and was not moved to the Trash.</translation>
    </message>
    <message>
        <source>剩余</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>可用</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>空间概览</source>
        <translation>SPACE OVERVIEW</translation>
    </message>
    <message>
        <source>可清除空间</source>
        <translation>Purgeable space</translation>
    </message>
    <message>
        <source>系统把缓存、可再下载的内容算作「可用」,所以报告的已用偏小;但这些文件此刻真实占着磁盘,遍历时一定会扫到。</source>
        <translation>The system counts caches and content that can be downloaded again as available, so the used figure it reports is low; but these files really occupy the disk right now, and a full scan always finds them.</translation>
    </message>
    <message>
        <source>写时复制副本</source>
        <translation>Copy-on-write copies</translation>
    </message>
    <message>
        <source>APFS 的 clone 共享同一份物理块,但每份都有独立的文件记录,按各自的占用累加会重复计一次。虚拟机镜像、模拟器、游戏更新用得最多。</source>
        <translation>Reflinked copies (Btrfs, XFS and similar) share the same physical blocks, but each has its own file record, so adding up their sizes counts the blocks more than once. Virtual machine images, containers and game updates use them most.</translation>
    </message>
    <message>
        <source>已跳过的文件夹</source>
        <translation>Skipped folders</translation>
    </message>
    <message>
        <source>被跳过的云同步文件夹不计入实测占用,会让这个数字偏小。</source>
        <translation>Skipped cloud-sync folders are not counted in the measured usage, which makes this figure smaller.</translation>
    </message>
    <message>
        <source>实测占用</source>
        <translation>measured usage</translation>
    </message>
    <message>
        <source>已用 · %@ 可用</source>
        <translation>used · %@ available</translation>
    </message>
    <message>
        <source>本文件夹占用</source>
        <translation>used by this folder</translation>
    </message>
    <message>
        <source>本文件夹 · 占总 %@</source>
        <translation>this folder · %@ of the total</translation>
    </message>
    <message>
        <source>系统报告已用 %@ · 可用 %@</source>
        <translation>The system reports %@ used · %@ available</translation>
    </message>
    <message>
        <source>为什么不一样?</source>
        <translation>Why the difference?</translation>
    </message>
    <message>
        <source>去清理</source>
        <translation>Clean Up</translation>
    </message>
    <message numerus="yes">
        <source>检测到 %lld 个长期未打开的 app</source>
        <translation>
            <numerusform>%lld app not opened for a long time</numerusform>
            <numerusform>%lld apps not opened for a long time</numerusform>
        </translation>
    </message>
    <message>
        <source>共占 %@ · %@</source>
        <translation>%@ in total · %@</translation>
    </message>
    <message>
        <source>修改于 %@</source>
        <translation>Modified %@</translation>
    </message>
    <message>
        <source>没有匹配的项目</source>
        <translation>No matching items</translation>
    </message>
    <message>
        <source>「%@」中未在树图铺开的项目</source>
        <translation>Items of “%@” not laid out in the treemap</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项 · 共 %@ · 按大小排序</source>
        <translation>
            <numerusform>%lld item · %@ in total · by size</numerusform>
            <numerusform>%lld items · %@ in total · by size</numerusform>
        </translation>
    </message>
    <message>
        <source>此文件夹没有可显示的内容</source>
        <translation>This folder has nothing to show</translation>
    </message>
    <message>
        <source>应用或包</source>
        <translation>Application or package</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>%@ · 占总 %@</source>
        <translation>%@ · %@ of the total</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个项目</source>
        <translation>
            <numerusform>%lld item</numerusform>
            <numerusform>%lld items</numerusform>
        </translation>
    </message>
    <message>
        <source>搜索 (⌘F)</source>
        <translation>Search (Ctrl+F)</translation>
    </message>
    <message>
        <source>本层子项</source>
        <translation>Items here</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>上一级 (⌘↑)</source>
        <translation>Enclosing folder (Alt+↑ or Ctrl+↑)</translation>
    </message>
    <message>
        <source>正在搜索…</source>
        <translation>Searching…</translation>
    </message>
    <message numerus="yes">
        <source>还有 %lld 个匹配项，输入更多字符可收窄</source>
        <translation>
            <numerusform>%lld more match; type more to narrow it down</numerusform>
            <numerusform>%lld more matches; type more to narrow them down</numerusform>
        </translation>
    </message>
    <message>
        <source>占本层 %@</source>
        <translation>%@ of this folder</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>开发商</source>
        <translation>Developer</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>%@ · App Store</source>
        <translation>%@ · App Store</translation>
    </message>
    <message>
        <source>上次打开</source>
        <translation>Last opened</translation>
    </message>
    <message>
        <source>修改时间</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>选中项</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>进入</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>快速预览（空格）</source>
        <translation>Quick preview (Space)</translation>
    </message>
    <message>
        <source>移到废纸篓 (⌘⌫)</source>
        <translation>Move to Trash (Delete)</translation>
    </message>
    <message>
        <source>%@ · %@</source>
        <translation>%@ · %@</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>选择 %@</source>
        <translation>Select %@</translation>
    </message>
    <message>
        <source>在树图中定位</source>
        <translation>Locate in Treemap</translation>
    </message>
    <message>
        <source>取消选择</source>
        <translation>Deselect</translation>
    </message>
    <message>
        <source>加入选择</source>
        <translation>Add to Selection</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>全部类型</source>
        <translation>All Types</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>重置筛选</source>
        <translation>Reset Filters</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>清除筛选</source>
        <translation>Clear Filters</translation>
    </message>
    <message>
        <source>全选当前结果</source>
        <translation>Select All Results</translation>
    </message>
    <message>
        <source>清空选择</source>
        <translation>Clear Selection</translation>
    </message>
    <message>
        <source>切换筛选会保留选择</source>
        <translation>Changing filters keeps the selection</translation>
    </message>
    <message>
        <source>移到废纸篓…</source>
        <translation>Move to Trash…</translation>
    </message>
    <message>
        <source>已选项目</source>
        <translation>Selected Items</translation>
    </message>
    <message numerus="yes">
        <source>范围：%@ · 符合条件的最大 %lld 项</source>
        <translation>
            <numerusform>Scope: %@ · the %lld largest matching item</numerusform>
            <numerusform>Scope: %@ · the %lld largest matching items</numerusform>
        </translation>
    </message>
    <message>
        <source>正在统计…</source>
        <translation>Counting…</translation>
    </message>
    <message numerus="yes">
        <source>当前列表 · %lld 项</source>
        <translation>
            <numerusform>Current list · %lld item</numerusform>
            <numerusform>Current list · %lld items</numerusform>
        </translation>
    </message>
    <message>
        <source>尚未选择项目</source>
        <translation>No items selected yet</translation>
    </message>
    <message>
        <source>没有符合条件的文件</source>
        <translation>No files match the filters</translation>
    </message>
    <message>
        <source>没有可显示的文件</source>
        <translation>No files to show</translation>
    </message>
    <message>
        <source>返回结果</source>
        <translation>Back to Results</translation>
    </message>
    <message>
        <source>查看已选</source>
        <translation>View Selected</translation>
    </message>
    <message>
        <source>已选 %lld 项 · %@</source>
        <translation>%lld selected · %@</translation>
    </message>
    <message>
        <source>无法预览</source>
        <translation>No preview available</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>识别中…</source>
        <translation>Identifying…</translation>
    </message>
    <message>
        <source>已扫描文件</source>
        <translation>Files Scanned</translation>
    </message>
    <message>
        <source>扫描速度</source>
        <translation>Scan Speed</translation>
    </message>
    <message>
        <source>分类构成（实时）</source>
        <translation>Composition (Live)</translation>
    </message>
    <message>
        <source>灰色为尚未扫到的部分</source>
        <translation>Grey: not scanned yet</translation>
    </message>
    <message>
        <source>最新发现</source>
        <translation>Latest Finds</translation>
    </message>
    <message>
        <source>扫完后在「最大文件」里能看到完整榜单</source>
        <translation>The full list is in “Largest Files” after the scan</translation>
    </message>
    <message>
        <source>等待发现大文件…</source>
        <translation>Waiting for large files…</translation>
    </message>
    <message>
        <source>实时构成图</source>
        <translation>Live Composition</translation>
    </message>
    <message>
        <source>/秒</source>
        <translation>/s</translation>
    </message>
    <message>
        <source>已分析 · 共 %@</source>
        <translation>analysed · of %@</translation>
    </message>
    <message>
        <source>已分析</source>
        <translation>analysed</translation>
    </message>
    <message>
        <source>正在整理结果</source>
        <translation>Finishing Up</translation>
    </message>
    <message>
        <source>正在扫描</source>
        <translation>Scanning</translation>
    </message>
    <message>
        <source>· 深度 %lld 层</source>
        <translation>· depth %lld</translation>
    </message>
    <message>
        <source>取消扫描</source>
        <translation>Cancel Scan</translation>
    </message>
    <message>
        <source>取消扫描 (Esc)</source>
        <translation>Cancel Scan (Esc)</translation>
    </message>
    <message>
        <source>剩余约 %@</source>
        <translation>About %@ left</translation>
    </message>
    <message>
        <source>扫描中</source>
        <translation>SCANNING</translation>
    </message>
    <message>
        <source>已识别分类</source>
        <translation>CATEGORIES FOUND</translation>
    </message>
    <message>
        <source>正在整理结果…</source>
        <translation>Finishing up…</translation>
    </message>
    <message>
        <source>扫描中 · 按 Esc 取消</source>
        <translation>Scanning · Esc to cancel</translation>
    </message>
    <message>
        <source>正在扫描 — %@</source>
        <translation>Scanning — %@</translation>
    </message>
    <message>
        <source>包含并重新扫描</source>
        <translation>Include and Rescan</translation>
    </message>
    <message>
        <source>已跳过 %@(读取慢)</source>
        <translation>Skipped %@ (slow to read)</translation>
    </message>
    <message>
        <source>松开即可开始扫描</source>
        <translation>Release to start scanning</translation>
    </message>
    <message>
        <source>或把文件夹从 Finder 拖到这个窗口里</source>
        <translation>Or drag a folder here from your file manager</translation>
    </message>
    <message>
        <source>小提示：在 Finder 中右键任意文件夹，选择「服务 → 用 Sorvek 分析」可直接进入扫描</source>
        <translation>Tip: right-click any folder in your file manager and choose “Open With → Sorvek” to scan it right away</translation>
    </message>
    <message>
        <source>磁盘空间分析</source>
        <translation>Disk Space Analyser</translation>
    </message>
    <message>
        <source>看清空间，留给重要的文件。</source>
        <translation>See your space clearly. Keep it for what matters.</translation>
    </message>
    <message>
        <source>从占用到清理，每一步都心中有数。</source>
        <translation>From usage to cleanup, know every step of the way.</translation>
    </message>
    <message>
        <source>看清占用</source>
        <translation>See Usage</translation>
    </message>
    <message>
        <source>安心清理</source>
        <translation>Clean Up Safely</translation>
    </message>
    <message>
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>开始使用</source>
        <translation>Get Started</translation>
    </message>
    <message>
        <source>Sorvek 能帮你</source>
        <translation>Sorvek Helps You</translation>
    </message>
    <message>
        <source>看清空间去了哪里</source>
        <translation>See where your space went</translation>
    </message>
    <message>
        <source>格子越大占得越多，点进去逐层查看，还有一张「最大文件」榜单</source>
        <translation>The bigger the tile, the more it takes; click in to go level by level, plus a “Largest Files” list</translation>
    </message>
    <message>
        <source>找出可以清理的东西</source>
        <translation>Find what can be cleaned up</translation>
    </message>
    <message>
        <source>缓存、构建产物、长期没打开的应用，分「安全可删」和「建议检查」两档</source>
        <translation>Caches, build products and project dependency folders, in two tiers: “Safe to Remove” and “Worth Checking”</translation>
    </message>
    <message>
        <source>删除只进废纸篓</source>
        <translation>Deleting only moves to the Trash</translation>
    </message>
    <message>
        <source>随时可以恢复；清空废纸篓后空间才真正释放，Sorvek 会明确告诉你</source>
        <translation>Restore any time; space is only freed when the Trash is emptied, and Sorvek tells you so</translation>
    </message>
    <message>
        <source>授予完整磁盘访问</source>
        <translation>Access to Your Files</translation>
    </message>
    <message>
        <source>Sorvek 需要权限才能统计系统目录与其他用户的数据。未授权也能正常使用，只是部分区域看不到。</source>
        <translation>Linux needs no grant: Sorvek counts every folder your account may read. What it may not read of the system’s folders and other users’ data is skipped and noted in the result.</translation>
    </message>
    <message>
        <source>尚未授予</source>
        <translation>Not granted yet</translation>
    </message>
    <message>
        <source>打开系统设置</source>
        <translation type="vanished">Open System Settings</translation>
    </message>
    <message>
        <source>在 Finder 中显示 Sorvek</source>
        <translation type="vanished">Show Sorvek in File Manager</translation>
    </message>
    <message>
        <source>Sorvek 不会自动出现在列表里：在「完整磁盘访问权限」中点左下角的 ＋ 选择 Sorvek，
或把上面「在 Finder 中显示」的 Sorvek 直接拖进列表，再打开它的开关 → 回来点「重新检查」</source>
        <translation>Linux has no such permission list: Sorvek reads every folder your account may read,
and counts the folders it may not read as protected. Nothing to switch on here.</translation>
    </message>
    <message>
        <source>当前以命令行方式运行，无法授予完整磁盘访问。请先用 scripts/bundle.sh 打包成 Sorvek.app 再授权。</source>
        <translation>Running from a build folder. Linux needs no disk-access grant: every folder your account may read is scanned.</translation>
    </message>
    <message>
        <source>选择文件夹…</source>
        <translation>Choose Folder…</translation>
    </message>
    <message>
        <source>打开文件夹… (⌘O)</source>
        <translation>Open Folder… (Ctrl+O)</translation>
    </message>
    <message>
        <source>分析 %@</source>
        <translation>Analyse %@</translation>
    </message>
    <message>
        <source>启动磁盘 · %@</source>
        <translation>Startup disk · %@</translation>
    </message>
    <message>
        <source>快速访问</source>
        <translation>Quick Access</translation>
    </message>
    <message>
        <source>点击直接开始扫描</source>
        <translation>Click to start a scan</translation>
    </message>
    <message>
        <source>上次分析的位置</source>
        <translation>Last analysed here</translation>
    </message>
    <message>
        <source>从最近列表移除</source>
        <translation>Remove from Recents</translation>
    </message>
    <message>
        <source>已不存在</source>
        <translation>No longer exists</translation>
    </message>
    <message>
        <source>可秒回</source>
        <translation>Instant</translation>
    </message>
    <message>
        <source>重新扫描</source>
        <translation>Rescan</translation>
    </message>
    <message>
        <source>回到这份结果（无需重新扫描）</source>
        <translation>Back to this result (no rescan needed)</translation>
    </message>
    <message>
        <source>重新扫描此位置</source>
        <translation>Rescan this location</translation>
    </message>
    <message>
        <source>路径已不存在</source>
        <translation>The path no longer exists</translation>
    </message>
    <message>
        <source>清除历史</source>
        <translation>Clear History</translation>
    </message>
    <message>
        <source>距上次扫描已有一段时间</source>
        <translation>It has been a while since your last scan</translation>
    </message>
    <message>
        <source>建议重新扫描，了解最新的空间占用</source>
        <translation>Rescan to see how your space is used now</translation>
    </message>
    <message>
        <source>忽略</source>
        <translation>Dismiss</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>版本 %@</source>
        <translation>Version %@</translation>
    </message>
    <message>
        <source>Sorvek 需要图形桌面（未设置 DISPLAY 或 WAYLAND_DISPLAY）。不开窗口查看文件夹：sorvek --render-dashboard-real 文件夹 [输出.png]</source>
        <translation>Sorvek needs a graphical desktop (neither DISPLAY nor WAYLAND_DISPLAY is set). To see a folder without a window: sorvek --render-dashboard-real FOLDER [OUT.png]</translation>
    </message>
    <message>
        <source>新的分析</source>
        <translation>New Analysis</translation>
    </message>
    <message>
        <source>回到起始页，选择要分析的文件夹或磁盘 (⌘N)</source>
        <translation>Back to the start page to choose a folder or disk (Ctrl+N)</translation>
    </message>
    <message>
        <source>概览 ⌘1 · 最大文件 ⌘2 · 清理建议 ⌘3</source>
        <translation>Overview Ctrl+1 · Largest Files Ctrl+2 · Cleanup Ctrl+3</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>View</translation>
    </message>
    <message>
        <source>重新分析可清理项</source>
        <translation>Analyse cleanup items again</translation>
    </message>
    <message>
        <source>重新扫描 (⌘R)</source>
        <translation>Rescan (Ctrl+R)</translation>
    </message>
    <message>
        <source>没有读取权限。可在「系统设置 → 隐私与安全性 → 完全磁盘访问」里允许 Sorvek 后重试。</source>
        <translation>No permission to read it. Check the folder's permissions, then try again.</translation>
    </message>
    <message>
        <source>这个文件夹受系统权限保护，授予「完全磁盘访问」也读不到里面的内容。</source>
        <translation>This folder is protected by its permissions; Sorvek cannot read what is inside.</translation>
    </message>
    <message>
        <source>文件夹无法读取（读取失败或已被移走）。</source>
        <translation>The folder could not be read (a read failed or it was moved).</translation>
    </message>
    <message>
        <source>该文件夹为空。</source>
        <translation>The folder is empty.</translation>
    </message>
    <message>
        <source>没有可显示的内容</source>
        <translation>Nothing to Show</translation>
    </message>
    <message>
        <source>打开「完全磁盘访问」设置</source>
        <translation>Open Access Settings</translation>
    </message>
    <message>
        <source>回到起始页</source>
        <translation>Back to Start</translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹无法读取，其中 %lld 个授权「完全磁盘访问」后就能读到。</source>
        <translation>
            <numerusform>Incomplete scan: %lld folder could not be read; %lld of them become readable with access granted.</numerusform>
            <numerusform>Incomplete scan: %lld folders could not be read; %lld of them become readable with access granted.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹受系统权限保护、读不到，授权也一样。</source>
        <translation>
            <numerusform>Incomplete scan: %lld folder is protected by its permissions and cannot be read.</numerusform>
            <numerusform>Incomplete scan: %lld folders are protected by their permissions and cannot be read.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹无法读取，其中 %lld 个受系统权限保护、授权也读不到。</source>
        <translation>
            <numerusform>Incomplete scan: %lld folder could not be read; %lld of them are protected by their permissions.</numerusform>
            <numerusform>Incomplete scan: %lld folders could not be read; %lld of them are protected by their permissions.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹无法读取（读取失败或已被移走）。结果与清理建议未覆盖这些区域。</source>
        <translation>
            <numerusform>Incomplete scan: %lld folder could not be read (a read failed or it was moved). The result and the cleanup suggestions do not cover it.</numerusform>
            <numerusform>Incomplete scan: %lld folders could not be read (a read failed or they were moved). The result and the cleanup suggestions do not cover them.</numerusform>
        </translation>
    </message>
    <message>
        <source>这些是 macOS 保留给系统自己的目录（临时目录、系统数据库等），几乎不占空间，体积统计基本不受影响。</source>
        <translation>These are folders the system or other users keep to themselves (temporary folders, system databases and the like). They take up little space, so the sizes are hardly affected.</translation>
    </message>
    <message>
        <source>…另有 %lld 个</source>
        <translation>…and %lld more</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>无法读取的文件夹（样本）</source>
        <translation>Unreadable Folders (Samples)</translation>
    </message>
    <message>
        <source>关于 Sorvek</source>
        <translation>About Sorvek</translation>
    </message>
    <message>
        <source>检查更新…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message>
        <source>意见反馈…</source>
        <translation>Send Feedback…</translation>
    </message>
    <message>
        <source>打开文件夹…</source>
        <translation>Open Folder…</translation>
    </message>
    <message>
        <source>分析个人文件夹</source>
        <translation>Analyse Home Folder</translation>
    </message>
    <message>
        <source>上一级</source>
        <translation>Enclosing Folder</translation>
    </message>
    <message>
        <source>回到顶层</source>
        <translation>Back to Top</translation>
    </message>
    <message>
        <source>搜索…</source>
        <translation>Search…</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>选择一个文件夹或磁盘开始分析</source>
        <translation>Choose a folder or disk to start</translation>
    </message>
    <message>
        <source>已将「%@」移到废纸篓 · %@</source>
        <translation>Moved “%@” to the Trash · %@</translation>
    </message>
    <message>
        <source>显示废纸篓</source>
        <translation>Show Trash</translation>
    </message>
    <message>
        <source>没能打开文件管理器</source>
        <translation>Could Not Open the File Manager</translation>
    </message>
    <message>
        <source>已把路径 %@ 复制到剪贴板，可粘贴到文件管理器的地址栏或终端里打开。</source>
        <translation>The path %@ has been copied to the clipboard. Paste it into your file manager’s location bar or a terminal to open it.</translation>
    </message>
    <message>
        <source>找不到要分析的文件夹</source>
        <translation>Folder Not Found</translation>
    </message>
    <message>
        <source>「%@」不存在或无法访问。请检查路径，或在起始页选择要分析的文件夹。</source>
        <translation>“%@” does not exist or cannot be reached. Check the path, or choose the folder to analyse on the start page.</translation>
    </message>
    <message>
        <source>Finder</source>
        <translation>Reveal</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message numerus="yes">
        <source>共 %lld 页</source>
        <translation>
            <numerusform>%lld page</numerusform>
            <numerusform>%lld pages</numerusform>
        </translation>
    </message>
    <message>
        <source>文件已损坏，无法预览</source>
        <translation>The file is damaged and cannot be previewed</translation>
    </message>
    <message>
        <source>文件受密码保护，无法预览</source>
        <translation>The file is password-protected and cannot be previewed</translation>
    </message>
    <message>
        <source>只删除了一部分：已永久删除 %@，其余 %@ 仍在废纸篓中。%@</source>
        <translation>Only partly deleted: %@ deleted permanently, the other %@ is still in the Trash. %@</translation>
    </message>
    <message>
        <source>无法确定这个项目的完整位置，未移到废纸篓。</source>
        <translation>The full location of this item cannot be determined, so it was not moved to the Trash.</translation>
    </message>
    <message>
        <source>这个项目已在废纸篓中。</source>
        <translation>This item is already in the Trash.</translation>
    </message>
    <message>
        <source>移动时这个文件夹中出现了挂载点：它连同挂载点留在了废纸篓中，不会被永久删除；清空废纸篓前请先卸载。</source>
        <translation>A mount point appeared in this folder while it was being moved: it is in the Trash together with the mount and will not be deleted permanently. Unmount it before you empty the Trash.</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>系统不记录应用的上次打开时间，此项设置不会生效</source>
        <translation>The system doesn’t record when apps were last opened, so this setting has no effect.</translation>
    </message>
    <message>
        <source>%@ 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项（Homebrew、pip、JetBrains 等）可单独取消勾选</source>
        <translation>Application caches in %@, largest first; applications rebuild them on demand. Untick the ones that are costly to rebuild (Homebrew, pip, JetBrains and the like)</translation>
    </message>
    <message numerus="yes">
        <source>node_modules（%lld 个项目中的 %lld 个）</source>
        <translation>
            <numerusform>node_modules (%2$lld of %1$lld project)</numerusform>
            <numerusform>node_modules (%2$lld of %1$lld projects)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Pods（%lld 个项目中的 %lld 个）</source>
        <translation>
            <numerusform>Pods (%2$lld of %1$lld project)</numerusform>
            <numerusform>Pods (%2$lld of %1$lld projects)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Python 虚拟环境（%lld 个中的 %lld 个）</source>
        <translation>
            <numerusform>Python Virtual Environments (%2$lld of %1$lld)</numerusform>
            <numerusform>Python Virtual Environments (%2$lld of %1$lld)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@（%lld 项中的 %lld 项）</source>
        <translation>
            <numerusform>%1$@ (%3$lld of %2$lld item)</numerusform>
            <numerusform>%1$@ (%3$lld of %2$lld items)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>其中 %lld 项仍在废纸篓里，可以在这里重试永久删除（不动废纸篓里的其他内容）。</source>
        <translation>
            <numerusform>%lld of them is still in the Trash: retry deleting it for good here (the rest of the Trash stays).</numerusform>
            <numerusform>%lld of them are still in the Trash: retry deleting them for good here (the rest of the Trash stays).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 项已不在废纸篓里（可能已被还原或移走），无法在这里删除；请在 Finder 中检查。</source>
        <translation>
            <numerusform>%lld item is no longer in the Trash (it may have been restored or moved away) and cannot be deleted from here; check it in the file manager.</numerusform>
            <numerusform>%lld items are no longer in the Trash (they may have been restored or moved away) and cannot be deleted from here; check them in the file manager.</numerusform>
        </translation>
    </message>
    <message>
        <source>未永久删除的项目已不在废纸篓里，请在 Finder 中检查</source>
        <translation>The items not deleted for good are no longer in the Trash; check them in the file manager</translation>
    </message>
    <message>
        <source>以 ~ 开头的文件夹在你自己的个人文件夹里，但权限不允许你的账户读取，大小没有计入，可能不小；给自己加上读取权限后重新扫描即可计入。其余是系统或其他用户自己保留的目录，几乎不占空间。</source>
        <translation>Folders starting with ~ are in your own home folder, but their permissions do not let your account read them; their size is not counted and may be large. Give yourself read permission and scan again to count them. The others are folders the system or other users keep to themselves and take up little space.</translation>
    </message>
    <message>
        <source>这些文件夹在你自己的个人文件夹里，但权限不允许你的账户读取，大小没有计入，可能不小；给自己加上读取权限后重新扫描即可计入。</source>
        <translation>These folders are in your own home folder, but their permissions do not let your account read them; their size is not counted and may be large. Give yourself read permission and scan again to count them.</translation>
    </message>
    <message>
        <source>这个文件夹里的内容都不占用磁盘空间。</source>
        <translation>Nothing in this folder takes up space on disk.</translation>
    </message>
    <message>
        <source>Sorvek 已在运行，但它的窗口没有回应</source>
        <translation>Sorvek is already running, but its window did not answer</translation>
    </message>
    <message>
        <source>请切换到已打开的 Sorvek 窗口，或结束它后再试。</source>
        <translation>Switch to the open Sorvek window, or end it and try again.</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项已放回原处</source>
        <translation>
            <numerusform>%lld item put back</numerusform>
            <numerusform>%lld items put back</numerusform>
        </translation>
    </message>
    <message>
        <source>   onClose 回调</source>
        <translation>   onClose callback</translation>
    </message>
    <message>
        <source>1  打开预览 A</source>
        <translation>1  Open the preview of A</translation>
    </message>
    <message>
        <source>2  关闭预览</source>
        <translation>2  Close the preview</translation>
    </message>
    <message>
        <source>3  再打开预览 A（此前在这里崩）</source>
        <translation>3  Open the preview of A again (this used to crash)</translation>
    </message>
    <message>
        <source>4  换成 B（窗口开着直接切换）</source>
        <translation>4  Switch to B (while the window is open)</translation>
    </message>
    <message>
        <source>5  关闭预览</source>
        <translation>5  Close the preview</translation>
    </message>
    <message>
        <source>6  再打开预览 B</source>
        <translation>6  Open the preview of B again</translation>
    </message>
    <message>
        <source>10 全部关闭</source>
        <translation>10 Close everything</translation>
    </message>
    <message>
        <source>✅ 冒烟通过：预览窗口打开、关闭、再打开与切换内容均无崩溃</source>
        <translation>✅ Smoke run passed: the preview window opened, closed, reopened and switched content without crashing</translation>
    </message>
    <message numerus="yes">
        <source>✅ 已写出 %lld 字节 → %@</source>
        <translation>
            <numerusform>✅ Wrote %lld byte → %@</numerusform>
            <numerusform>✅ Wrote %lld bytes → %@</numerusform>
        </translation>
    </message>
    <message>
        <source>扫描并渲染仪表盘：%@ → %@</source>
        <translation>Scanning and rendering the dashboard: %@ → %@</translation>
    </message>
    <message>
        <source>分类：</source>
        <translation>Categories: </translation>
    </message>
    <message>
        <source>顶层项：</source>
        <translation>Top-level items: </translation>
    </message>
    <message>
        <source>实测 %@ · 系统报告已用 %@ · 差额 %@，说明展开</source>
        <translation>Measured %@ · system reports %@ used · gap %@, explanation expanded</translation>
    </message>
    <message>
        <source>实测 %@ · 系统报告已用 %@ · 差额 %@，说明收起</source>
        <translation>Measured %@ · system reports %@ used · gap %@, explanation collapsed</translation>
    </message>
    <message numerus="yes">
        <source>查询 "%@" 命中 %lld 条：</source>
        <translation>
            <numerusform>Search "%@": %lld hit: </numerusform>
            <numerusform>Search "%@": %lld hits: </numerusform>
        </translation>
    </message>
    <message>
        <source>❌ 擦屏幕冒烟失败：</source>
        <translation>❌ Screen wipe smoke run failed: </translation>
    </message>
    <message>
        <source>1  进入擦屏幕模式</source>
        <translation>1  Enter screen wipe mode</translation>
    </message>
    <message numerus="yes">
        <source>%lld 块屏都盖上了黑窗</source>
        <translation>
            <numerusform>%lld screen is covered by a black window</numerusform>
            <numerusform>All %lld screens are covered by black windows</numerusform>
        </translation>
    </message>
    <message>
        <source>2  按住 Esc 后松开 —— 应取消，不退出</source>
        <translation>2  Hold Esc, then let go — cancels, does not exit</translation>
    </message>
    <message>
        <source>松手取消后仍在擦屏幕模式</source>
        <translation>Still in screen wipe mode after letting go</translation>
    </message>
    <message>
        <source>3  按住 Esc 满 %@ 秒 —— 应退出</source>
        <translation>3  Hold Esc for %@ s — exits</translation>
    </message>
    <message>
        <source>长按退出，黑窗已全部关闭</source>
        <translation>Exited by the long press; every black window is closed</translation>
    </message>
    <message>
        <source>4  再次进入（窗口不复用；2.1.2 的崩溃就在这条重复开关的路径上）</source>
        <translation>4  Enter again (windows are not reused; the 2.1.2 crash was on this path of repeated opening and closing)</translation>
    </message>
    <message>
        <source>刚进入时的失活抖动被忽略</source>
        <translation>The brief deactivation right after entering is ignored</translation>
    </message>
    <message>
        <source>5  抖动复查 —— app 仍在前台就不该误退</source>
        <translation>5  Second look at the deactivation — must not exit while the app is still in front</translation>
    </message>
    <message>
        <source>复查看到 app 仍在前台，没有误退</source>
        <translation>The second look found the app still in front; it did not exit</translation>
    </message>
    <message>
        <source>   – app 真的失去了前台，复查退出正确；重新进入继续</source>
        <translation>   – the app really lost the front; exiting on the second look is right; entering again to go on</translation>
    </message>
    <message>
        <source>6  模拟 Cmd-Tab 走掉 —— 安全退出</source>
        <translation>6  Simulate switching away (Alt+Tab) — safety exit</translation>
    </message>
    <message>
        <source>app 失活后自动退出</source>
        <translation>Exited on its own once the app was deactivated</translation>
    </message>
    <message>
        <source>7  再次进入后模拟插拔显示器 —— 安全退出</source>
        <translation>7  Enter again, then simulate plugging a display in or out — safety exit</translation>
    </message>
    <message>
        <source>显示器配置变化后自动退出</source>
        <translation>Exited on its own when the displays changed</translation>
    </message>
    <message>
        <source>✅ 冒烟通过：擦屏幕模式进入 / 取消 / 长按退出 / 安全退出 / 重复开关无崩溃</source>
        <translation>✅ Smoke run passed: screen wipe entered / canceled / exited by long press / safety exits / repeated opening without crashing</translation>
    </message>
    <message>
        <source>这个文件夹位于系统的虚拟文件系统上（如 /proc、/sys）：里面的内容由系统即时生成，不占用磁盘空间，扫描不计入这类文件系统。</source>
        <translation>This folder is on one of the system’s virtual file systems (such as /proc or /sys): what it holds is made up by the system as it is read and takes no disk space, so scans leave such file systems out.</translation>
    </message>
    <message>
        <source>无需检查</source>
        <translation>Nothing to check</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：其他用户可以改动通往主文件夹的路径，因此不会移到那里的废纸篓。</source>
        <translation>Running as another user: other users can change the way to the home folder, so nothing is moved to the Trash there.</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：废纸篓所在的文件夹不存在，应由主文件夹的所有者建立，因此未移动。</source>
        <translation>Running as another user: the folder that holds the Trash does not exist and is for the home folder's owner to create, so the item was not moved.</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：通往废纸篓的路径上有不属于主文件夹所有者的项目，因此未移动。</source>
        <translation>Running as another user: the way to the Trash holds an item the home folder's owner does not own, so the item was not moved.</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行，却无法把建立的项目交给主文件夹的所有者，因此未移动。</source>
        <translation>Running as another user that cannot give what it creates to the home folder's owner, so the item was not moved.</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：这个项目所在的磁盘不属于主文件夹的所有者，那里也没有其废纸篓，因此未移动。</source>
        <translation>Running as another user: this item's disk does not belong to the home folder's owner and holds no Trash of theirs, so the item was not moved.</translation>
    </message>
    <message>
        <source>中间的文件夹</source>
        <translation>Folders in between</translation>
    </message>
    <message>
        <source>本次移入的项目都已放回原处</source>
        <translation>Everything was put back</translation>
    </message>
    <message>
        <source>已放回原处</source>
        <translation>Put Back</translation>
    </message>
    <message numerus="yes">
        <source>+ %lld 项小项</source>
        <translation>
            <numerusform>+ %lld small group</numerusform>
            <numerusform>+ %lld small groups</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ 及另外 %lld 项</source>
        <translation>
            <numerusform>%@ and %lld more</numerusform>
            <numerusform>%@ and %lld more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>已移到废纸篓 %@ · %lld 项未能删除</source>
        <translation>
            <numerusform>Moved %@ to the Trash · %lld item could not be removed</numerusform>
            <numerusform>Moved %@ to the Trash · %lld items could not be removed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个文件另有硬链接，移走后不会释放空间。</source>
        <translation>
            <numerusform>%lld file has another hard link: moving it frees no space.</numerusform>
            <numerusform>%lld files have other hard links: moving them frees no space.</numerusform>
        </translation>
    </message>
    <message>
        <source>%@：%@</source>
        <translation>%@: %@</translation>
    </message>
    <message>
        <source>大小计在另一个硬链接处：%@</source>
        <translation>Its size is counted at another hard link: %@</translation>
    </message>
    <message numerus="yes">
        <source>其中 %lld 个文件（%@）已计在另一个硬链接处</source>
        <translation>
            <numerusform>%lld file (%@) is counted at another hard link</numerusform>
            <numerusform>%lld files (%@) are counted at other hard links</numerusform>
        </translation>
    </message>
    <message>
        <source>计在 %@</source>
        <translation>Counted at %@</translation>
    </message>
    <message>
        <source>硬链接</source>
        <translation>Hard links</translation>
    </message>
    <message numerus="yes">
        <source>%lld 个文件另有硬链接</source>
        <translation>
            <numerusform>%lld file has another hard link</numerusform>
            <numerusform>%lld files have other hard links</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>其中 %lld 个文件另有硬链接；单独移走可释放 %@</source>
        <translation>
            <numerusform>%lld of its files has another hard link: moving it alone frees %@</numerusform>
            <numerusform>%lld of its files have other hard links: moving it alone frees %@</numerusform>
        </translation>
    </message>
</context>
</TS>
