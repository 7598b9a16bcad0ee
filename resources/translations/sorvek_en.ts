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
    <message>
        <source>%lld 天前</source>
        <translation>%lld days ago</translation>
    </message>
    <message>
        <source>应用程序</source>
        <translation type="vanished">Applications</translation>
    </message>
    <message>
        <source>照片</source>
        <translation type="vanished">Photos</translation>
    </message>
    <message>
        <source>视频</source>
        <translation type="vanished">Videos</translation>
    </message>
    <message>
        <source>系统</source>
        <translation type="vanished">System</translation>
    </message>
    <message>
        <source>文档</source>
        <translation type="vanished">Documents</translation>
    </message>
    <message>
        <source>开发</source>
        <translation type="vanished">Developer</translation>
    </message>
    <message>
        <source>压缩 / 镜像</source>
        <translation type="vanished">Archives &amp; Disk Images</translation>
    </message>
    <message>
        <source>其他</source>
        <translation type="vanished">Other</translation>
    </message>
    <message>
        <source>❌ 渲染失败</source>
        <translation type="vanished">❌ Rendering failed</translation>
    </message>
    <message>
        <source>❌ 编码 PNG 失败</source>
        <translation type="vanished">❌ PNG encoding failed</translation>
    </message>
    <message>
        <source>❌ 写文件失败：</source>
        <translation type="vanished">❌ Could not write the file: </translation>
    </message>
    <message>
        <source>用法: --smoke-preview &lt;文件A&gt; &lt;文件B&gt;</source>
        <translation type="vanished">Usage: --smoke-preview &lt;fileA&gt; &lt;fileB&gt;</translation>
    </message>
    <message>
        <source> 等</source>
        <translation type="vanished"> and more</translation>
    </message>
    <message>
        <source>%@ 模拟器缓存</source>
        <translation type="vanished">%@ Simulator Caches</translation>
    </message>
    <message>
        <source>%@（%@）模拟器缓存</source>
        <translation type="vanished">%@ (%@) Simulator Caches</translation>
    </message>
    <message>
        <source>·%lld 个近期活跃项目已自动排除</source>
        <translation type="vanished"> · %lld recently active items excluded automatically</translation>
    </message>
    <message>
        <source>、</source>
        <translation type="vanished">, </translation>
    </message>
    <message>
        <source>创意软件</source>
        <translation type="vanished">Creative</translation>
    </message>
    <message>
        <source>安全可删</source>
        <translation type="vanished">Safe to Remove</translation>
    </message>
    <message>
        <source>已默认选中</source>
        <translation type="vanished">Selected by default</translation>
    </message>
    <message>
        <source>建议检查</source>
        <translation type="vanished">Review Suggested</translation>
    </message>
    <message>
        <source>开发工具</source>
        <translation type="vanished">Developer Tools</translation>
    </message>
    <message>
        <source>操作未完成，请重试</source>
        <translation type="vanished">The operation did not finish. Please try again.</translation>
    </message>
    <message>
        <source>概览</source>
        <translation type="vanished">Overview</translation>
    </message>
    <message>
        <source>浏览器</source>
        <translation type="vanished">Browsers</translation>
    </message>
    <message>
        <source>清理建议</source>
        <translation type="vanished">Cleanup Suggestions</translation>
    </message>
    <message>
        <source>特权助手</source>
        <translation type="vanished">Privileged Helper</translation>
    </message>
    <message>
        <source>登录代理</source>
        <translation type="vanished">Login Agent</translation>
    </message>
    <message>
        <source>系统守护进程</source>
        <translation type="vanished">System Daemon</translation>
    </message>
    <message>
        <source>通讯</source>
        <translation type="vanished">Communication</translation>
    </message>
    <message>
        <source>需手动确认</source>
        <translation type="vanished">Needs Manual Confirmation</translation>
    </message>
    <message>
        <source>Sorvek 反馈</source>
        <translation type="vanished">Sorvek Feedback</translation>
    </message>
    <message>
        <source>好</source>
        <translation type="vanished">OK</translation>
    </message>
    <message>
        <source>已把支持邮箱 %@ 复制到剪贴板,可粘贴到浏览器或任意邮件 app 里使用。</source>
        <translation type="vanished">The support address %@ has been copied to the clipboard. Paste it into your browser or any mail app.</translation>
    </message>
    <message>
        <source>没找到默认邮件客户端</source>
        <translation type="vanished">No Default Mail App Found</translation>
    </message>
    <message>
        <source>请在下方描述你的反馈或问题(可中英文均可):</source>
        <translation type="vanished">Please describe your feedback or problem below (Chinese or English):</translation>
    </message>
    <message>
        <source>其他 (%lld 项)</source>
        <translation type="vanished">Other (%lld items)</translation>
    </message>
    <message>
        <source>%@ · 占 %@</source>
        <translation type="vanished">%@ · %@ of total</translation>
    </message>
    <message>
        <source>较小项目已合并 · 点击展开列表</source>
        <translation type="vanished">Smaller items merged · Click to show the list</translation>
    </message>
    <message>
        <source>屏幕有点脏?</source>
        <translation type="vanished">Screen a little dirty?</translation>
    </message>
    <message>
        <source>不限修改时间</source>
        <translation type="vanished">Any Date</translation>
    </message>
    <message>
        <source>不限大小</source>
        <translation type="vanished">Any Size</translation>
    </message>
    <message>
        <source>手动</source>
        <translation type="vanished">Manually</translation>
    </message>
    <message>
        <source>打开上次位置</source>
        <translation type="vanished">Open Last Location</translation>
    </message>
    <message>
        <source>显示概览</source>
        <translation type="vanished">Show Overview</translation>
    </message>
    <message>
        <source>每周一次</source>
        <translation type="vanished">Weekly</translation>
    </message>
    <message>
        <source>每天一次</source>
        <translation type="vanished">Daily</translation>
    </message>
    <message>
        <source>每月一次</source>
        <translation type="vanished">Monthly</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation type="vanished">Light</translation>
    </message>
    <message>
        <source>深色</source>
        <translation type="vanished">Dark</translation>
    </message>
    <message>
        <source>自动扫描</source>
        <translation type="vanished">Scan Automatically</translation>
    </message>
    <message>
        <source>至少 %@</source>
        <translation type="vanished">At least %@</translation>
    </message>
    <message>
        <source>超过 %lld 天未修改</source>
        <translation type="vanished">Not modified for over %lld days</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation type="vanished">Follow System</translation>
    </message>
    <message>
        <source>包含改进与修复。</source>
        <translation type="vanished">Includes improvements and fixes.</translation>
    </message>
    <message>
        <source>Sorvek 正从只读的磁盘映像（DMG）中运行。</source>
        <translation type="vanished">Sorvek is running from a read-only location.</translation>
    </message>
    <message>
        <source>没有权限写入 %@。</source>
        <translation type="vanished">No permission to write to %@.</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation type="vanished">Later</translation>
    </message>
    <message>
        <source>上次更新没有完成</source>
        <translation type="vanished">The Last Update Did Not Finish</translation>
    </message>
    <message>
        <source>Sorvek 无法替换自己所在位置的应用包（可能是从 DMG 直接运行，或没有写入权限）。请把 Sorvek 拖到「应用程序」文件夹后再试，或从下载页手动更新。</source>
        <translation type="vanished">Sorvek cannot replace itself where it is installed (it may be running from a read-only location, or lack write permission). Move Sorvek to a folder you can write to and try again, or update manually from the download page.</translation>
    </message>
    <message>
        <source>检查更新失败</source>
        <translation type="vanished">Update Check Failed</translation>
    </message>
    <message>
        <source>暂时无法连接更新服务器，请稍后再试。</source>
        <translation type="vanished">Cannot reach the update server right now. Please try again later.</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation type="vanished">You're Up to Date</translation>
    </message>
    <message>
        <source>Sorvek %@ 已是最新。</source>
        <translation type="vanished">Sorvek %@ is the latest version.</translation>
    </message>
    <message>
        <source>发现新版本 Sorvek %@</source>
        <translation type="vanished">A New Version Is Available: Sorvek %@</translation>
    </message>
    <message>
        <source>请先把 Sorvek 拖到「应用程序」文件夹再更新，或从下载页手动下载新版。</source>
        <translation type="vanished">Move Sorvek to a folder you can write to before updating, or download the new version from the download page.</translation>
    </message>
    <message>
        <source>打开下载页</source>
        <translation type="vanished">Open Download Page</translation>
    </message>
    <message>
        <source>下载并安装</source>
        <translation type="vanished">Download and Install</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation type="vanished">Download Failed</translation>
    </message>
    <message>
        <source>无法下载更新包，已为你打开下载页。</source>
        <translation type="vanished">The update could not be downloaded. The download page has been opened for you.</translation>
    </message>
    <message>
        <source>更新包无效</source>
        <translation type="vanished">Invalid Update</translation>
    </message>
    <message>
        <source>无法读取更新包，已为你打开下载页。</source>
        <translation type="vanished">The update could not be read. The download page has been opened for you.</translation>
    </message>
    <message>
        <source>更新被拒绝</source>
        <translation type="vanished">Update Rejected</translation>
    </message>
    <message>
        <source>下载的更新包签名不符（非预期开发者），已中止安装以保护你的安全。</source>
        <translation type="vanished">The downloaded update is not signed by the expected developer. Installation was stopped to keep you safe.</translation>
    </message>
    <message>
        <source>更新包与公告的版本或应用身份不符，已中止安装。</source>
        <translation type="vanished">The update does not match the announced version or application identity. Installation was stopped.</translation>
    </message>
    <message>
        <source>安装失败</source>
        <translation type="vanished">Installation Failed</translation>
    </message>
    <message>
        <source>无法准备更新文件，已为你打开下载页。</source>
        <translation type="vanished">The update files could not be prepared. The download page has been opened for you.</translation>
    </message>
    <message>
        <source>无法完成替换，已为你打开下载页。</source>
        <translation type="vanished">The replacement could not be completed. The download page has been opened for you.</translation>
    </message>
    <message>
        <source>查看这 %lld 项</source>
        <translation type="vanished">Show These %lld Items</translation>
    </message>
    <message>
        <source>在 Finder 中打开此文件夹</source>
        <translation type="vanished">Open This Folder in the File Manager</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation type="vanished">Quick Preview</translation>
    </message>
    <message>
        <source>在 Finder 中显示</source>
        <translation type="vanished">Show in File Manager</translation>
    </message>
    <message>
        <source>进入此文件夹</source>
        <translation type="vanished">Go Into This Folder</translation>
    </message>
    <message>
        <source>移到废纸篓</source>
        <translation type="vanished">Move to Trash</translation>
    </message>
</context>
</TS>
