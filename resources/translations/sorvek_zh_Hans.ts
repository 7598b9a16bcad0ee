<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hans" sourcelanguage="zh_CN">
<context>
    <name>Sorvek</name>
    <message>
        <source>欢迎使用 Sorvek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>继续</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>看清磁盘空间，安心清理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>== Sorvek 自检 ==</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（并发 %lld）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>❌ 扫描失败或被取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>扫描完成：%@（约 %d 个文件，%.2fs）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>顶层子项：</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>布局完成：%d 个矩形（%.3fs）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>❌ 几何校验失败：重叠 %d 处，越界 %d 处</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   最大重叠：%.2f px，最大越界：%.2f px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✅ 几何校验通过：兄弟矩形不重叠、子矩形均在父矩形内</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>== Sorvek 清理引擎自检 ==</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>❌ 扫描失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描完成：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（未识别到可清理项）</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>可释放：%@，共 %lld 条建议</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>🟢安全</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🟠检查</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>（%lld 项）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>包含改进与修复。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorvek 正从只读的磁盘映像（DMG）中运行。</source>
        <translation>Sorvek 正从只读的位置运行。</translation>
    </message>
    <message>
        <source>没有权限写入 %@。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>好</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>稍后</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上次更新没有完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorvek 无法替换自己所在位置的应用包（可能是从 DMG 直接运行，或没有写入权限）。请把 Sorvek 拖到「应用程序」文件夹后再试，或从下载页手动更新。</source>
        <translation>Sorvek 无法替换自己所在位置的程序（可能是从只读位置运行，或没有写入权限）。请把 Sorvek 移到你可写入的文件夹后再试，或从下载页手动更新。</translation>
    </message>
    <message>
        <source>检查更新失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂时无法连接更新服务器，请稍后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorvek %@ 已是最新。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发现新版本 Sorvek %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先把 Sorvek 拖到「应用程序」文件夹再更新，或从下载页手动下载新版。</source>
        <translation>请先把 Sorvek 移到你可写入的文件夹再更新，或从下载页手动下载新版。</translation>
    </message>
    <message>
        <source>打开下载页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载并安装</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法下载更新包，已为你打开下载页。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更新包无效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取更新包，已为你打开下载页。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更新被拒绝</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载的更新包签名不符（非预期开发者），已中止安装以保护你的安全。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更新包与公告的版本或应用身份不符，已中止安装。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>安装失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法准备更新文件，已为你打开下载页。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法完成替换，已为你打开下载页。</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>·%lld 个近期活跃项目已自动排除</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 等</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@（%@）模拟器缓存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ 模拟器缓存</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>其他 (%lld 项)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浅色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>深色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登录代理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统守护进程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>特权助手</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开发工具</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>创意软件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通讯</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浏览器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其他</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作未完成，请重试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>安全可删</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>建议检查</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已默认选中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>需手动确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>云同步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不限大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>至少 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不限修改时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>超过 %lld 天未修改</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>显示概览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开上次位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应用程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每天一次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每周一次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每月一次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>照片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文档</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开发</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>压缩 / 镜像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请在下方描述你的反馈或问题(可中英文均可):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorvek 反馈</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没找到默认邮件客户端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已把支持邮箱 %@ 复制到剪贴板,可粘贴到浏览器或任意邮件 app 里使用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>概览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清理建议</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows 分区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMB 网络卷</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AFP 网络卷</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NFS 网络卷</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebDAV 卷</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刚刚</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld 分钟前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld 小时前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>昨天 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 天前</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发现新增大文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 个超过 %@ 的新文件：%@%@</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>正在扫描「%@」</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消当前扫描并开始扫描「%@」？已扫描的进度会丢失。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消当前并开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>继续当前扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择要分析的文件夹或磁盘</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>非 Mac 卷</source>
        <translation>非原生卷</translation>
    </message>
    <message>
        <source>项目已不在原废纸篓位置，可能已还原或移除；请在 Finder 中检查</source>
        <translation>项目已不在回收站的原位置，可能已还原或移除；请在文件管理器中检查</translation>
    </message>
    <message>
        <source>废纸篓中的项目已被替换，未永久删除；请在 Finder 中检查</source>
        <translation>回收站中的项目已被替换，未永久删除；请在文件管理器中检查</translation>
    </message>
    <message>
        <source>这个项目中有另一个磁盘的挂载点，未永久删除。</source>
        <translation type="vanished"></translation>
    </message>
    <message>
        <source>废纸篓位于这个文件夹之内，无法把它移到废纸篓。</source>
        <translation>回收站位于这个文件夹之内，无法把它移到回收站。</translation>
    </message>
    <message>
        <source>移动时这个位置上的项目被换成了别的项目，它已留在废纸篓中；请在 Finder 中检查。</source>
        <translation>移动时这个位置上的项目被换成了别的项目，它已留在回收站中；请在文件管理器中检查。</translation>
    </message>
    <message>
        <source>这个项目不在废纸篓中，未永久删除。</source>
        <translation>这个项目不在回收站中，未永久删除。</translation>
    </message>
    <message>
        <source>没有权限移动或删除这个项目。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这个项目所在的磁盘是只读的。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这个项目与它的废纸篓不在同一个磁盘上；移到那里需要复制，因此未移动。</source>
        <translation>这个项目与它的回收站不在同一个磁盘上；移到那里需要复制，因此未移动。</translation>
    </message>
    <message>
        <source>这个项目正在使用中（例如是挂载点），或在操作时被改动。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>磁盘空间不足。</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>查看这 %lld 项</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>在 Finder 中打开此文件夹</source>
        <translation>在文件管理器中打开此文件夹</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在 Finder 中显示</source>
        <translation>在文件管理器中显示</translation>
    </message>
    <message>
        <source>进入此文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移到废纸篓</source>
        <translation>移到回收站</translation>
    </message>
    <message>
        <source>屏幕有点脏?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ · 占 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>较小项目已合并 · 点击展开列表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DerivedData（Xcode 构建产物）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所有项目的中间编译产物，删除后下次构建会自动重新生成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xcode 设备支持与模拟器缓存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>旧设备调试支持与模拟器缓存，连接设备或启动模拟器时按需重建</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统缓存与日志</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>~/Library/Caches 与 Logs 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项（Homebrew、pip、JetBrains 等）可单独取消勾选</source>
        <translation type="vanished">~/.cache 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项（Homebrew、pip、JetBrains 等）可单独取消勾选</translation>
    </message>
    <message>
        <source>SwiftPM 构建产物（.build）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swift 包的构建缓存，下次构建会自动重新生成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cargo 构建产物（target）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rust 项目的构建缓存，下次 cargo build 会自动重新生成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maven 构建产物（target）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Java 项目的构建输出，下次 mvn 构建会自动重新生成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradle 构建产物（build）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradle 项目的构建输出，下次构建会自动重新生成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Python 字节码缓存（__pycache__）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Python 运行时自动生成的字节码缓存，删除后按需重建</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>node_modules（%lld 个项目）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>依赖目录，可重新 npm / yarn install 还原</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Pods（%lld 个项目）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>CocoaPods 依赖目录，可重新 pod install 还原</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Python 虚拟环境（%lld 个）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Python 虚拟环境，重建后 pip install 即可还原</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长期未使用的应用</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 个 app 超 %lld 天未打开：%@</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>从未打开过的应用</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 个 app 安装超 %lld 天但 Spotlight 未见使用记录：%@</source>
        <translation>
            <numerusform>%lld 个应用安装超 %lld 天但没有使用记录：%@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>有 %lld 项未能删除（可能无权限或正在使用）。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>自扫描后已被替换成别的文件或文件夹，未删除；请重新扫描后再清理</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 项</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>扫描根或聚合占位不可删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清理完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已移到废纸篓 %@ · 清空废纸篓后即可释放</source>
        <translation>已移到回收站 %@ · 清空回收站后即可释放</translation>
    </message>
    <message numerus="yes">
        <source>%@ · %lld 个文件</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>这是一个符号链接：只会移走链接本身，不动它指向的内容。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可随时从废纸篓恢复。</source>
        <translation>可随时从回收站恢复。</translation>
    </message>
    <message>
        <source>正在计算移走后可释放的空间…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>将「%@」移到废纸篓？</source>
        <translation>将「%@」移到回收站？</translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法移到废纸篓：%@</source>
        <translation>无法移到回收站：%@</translation>
    </message>
    <message>
        <source>该项目自扫描后已被替换成别的文件或目录，未删除。请重新扫描后再操作。</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>将所选 %lld 项移到废纸篓？</source>
        <translation>
            <numerusform>将所选 %lld 项移到回收站？</numerusform>
        </translation>
    </message>
    <message>
        <source>共 %@。请检查以下全部项目，包含其他筛选条件下保留的选择。可随时从废纸篓恢复。</source>
        <translation>共 %@。请检查以下全部项目，包含其他筛选条件下保留的选择。可随时从回收站恢复。</translation>
    </message>
    <message>
        <source>手动选择</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>永久删除这 %lld 项？</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>将从废纸篓中彻底删除本次移入的 %@，无法恢复。废纸篓里的其他内容不受影响。</source>
        <translation>将从回收站中彻底删除本次移入的 %@，无法恢复。回收站里的其他内容不受影响。</translation>
    </message>
    <message>
        <source>永久删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开 Sorvek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出 Sorvek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>磁盘使用率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>磁盘访问</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新检查</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorvek 不会自动出现在列表里：在「完整磁盘访问权限」点 ＋ 选择 Sorvek（或把它从 Finder 拖进去），再打开开关。授权后可统计系统文件夹与其他用户数据；未授权时这些区域会被跳过</source>
        <translation>Linux 没有单独的磁盘访问权限：凡是文件权限允许读取的文件夹都会被统计；无权读取的文件夹会记为受保护。</translation>
    </message>
    <message>
        <source>当前以命令行方式运行，无法授予完整磁盘访问——请先用 scripts/bundle.sh 打包成 Sorvek.app 再授权</source>
        <translation>Linux 没有单独的磁盘访问权限：凡是文件权限允许读取的文件夹都会被统计；无权读取的文件夹会记为受保护。</translation>
    </message>
    <message>
        <source>最近</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除最近列表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空起始页的「最近」列表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复默认设置…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所有 tab 的设置回到默认值；最近列表与已忽略路径不受影响</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已授予完整磁盘访问</source>
        <translation>已获得访问权限</translation>
    </message>
    <message>
        <source>未授予完整磁盘访问</source>
        <translation type="vanished">未获得访问权限</translation>
    </message>
    <message>
        <source>恢复所有默认设置？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>外观、语言、扫描与清理规则、通知等都会回到默认值。最近列表与已忽略路径不受影响。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动排除近期活跃项目的依赖目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 天内有活动视为活跃</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>超过 %lld 天未打开列入建议检查</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>清理结束后发送系统通知</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描后发现新增大文件时通知我</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活跃项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>node_modules / Pods / 虚拟环境；按所在 Git 仓库最近一次活动时间判断</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活跃判定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未用应用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已忽略</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大文件提醒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在清理页对某项点「忽略」后会记在这里，不再进入建议</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二进制(2³⁰ 字节为 1 GiB),数字略小但更精确</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十进制(10⁹ 字节为 1 GB),与 Finder 一致</source>
        <translation>十进制(10⁹ 字节为 1 GB),与多数文件管理器一致</translation>
    </message>
    <message>
        <source>登录时自动启动 Sorvek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示磁盘使用率</source>
        <translation>在系统托盘显示磁盘使用率</translation>
    </message>
    <message>
        <source>外观</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>立即生效;部分系统菜单(如「关于」「服务」)需重启 app 后才换语言</source>
        <translation>立即生效;部分菜单需重启 app 后才换语言</translation>
    </message>
    <message>
        <source>存储单位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登录项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>菜单栏</source>
        <translation>系统托盘</translation>
    </message>
    <message>
        <source>关掉后关闭主窗口即退出 Sorvek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finder 菜单</source>
        <translation>文件管理器菜单</translation>
    </message>
    <message>
        <source>打开系统设置…</source>
        <translation>打开应用程序文件夹…</translation>
    </message>
    <message>
        <source>在 Finder 里右键文件夹 →「服务」→「用 Sorvek 分析」。macOS 默认不勾选第三方服务，需在「键盘 → 键盘快捷键 → 服务 → 文件和文件夹」里手动打开。</source>
        <translation>在文件管理器里右键文件夹 →「打开方式」→「Sorvek」。</translation>
    </message>
    <message>
        <source>已启用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部恢复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>磁盘</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尚未扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上次扫描 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已用 %@ · 可用 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本周</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>占用最多</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可释放 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 项安全建议待清理</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>查看 →</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>立即扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置…</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>到期未扫描时在起始页提醒重新扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启动时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「启动时：自动扫描」扫描的位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>省电</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定期提醒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>间隔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描时跳过隐藏文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>勾选后忽略 . 开头的文件与文件夹，更快但不完整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>符号链接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跟随符号链接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认关闭，避免环路与重复统计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跳过 Windows 分区与网络卷</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NTFS（Boot Camp 等）/ SMB / AFP / NFS 读取很慢；直接扫描该卷本身仍正常</source>
        <translation>NTFS / SMB / AFP / NFS 读取很慢；直接扫描该卷本身仍正常</translation>
    </message>
    <message>
        <source>跳过云同步文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OneDrive / Dropbox / iCloud 云盘 等;每个文件要走云端 IPC,冷扫很慢</source>
        <translation>OneDrive / Dropbox 等;每个文件都可能经过同步服务,冷扫很慢</translation>
    </message>
    <message>
        <source>松开取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按住 Esc 退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>擦屏幕吧，按键和点击都不会生效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所有更改自动保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高级</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xcode iOS 模拟器废弃运行时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6 个 iOS 14–16 旧模拟器·当前项目仅使用 iOS 17/18</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所有项目的中间编译产物·删除后下次构建会自动重新生成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>~/Library/Caches 与 Logs 中超 30 天未访问的项目</source>
        <translation>~/.cache 中超 30 天未访问的项目</translation>
    </message>
    <message>
        <source>Homebrew 下载缓存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已安装包的下载缓存，可重新下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>npm / yarn 缓存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>包管理器缓存，安装时按需重建</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>旧 iOS 设备支持</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已不连接设备的调试符号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QuickLook 缩略图缓存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>预览缩略图缓存，访问时重建</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 个 app 超 90 天未打开·DaVinci Resolve、GarageBand、iMovie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>node_modules（5 个项目）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 个超 90 天无 git commit·harbor-notes-v5 近期活跃，已自动排除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大型旧下载文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>~/Downloads 中超 90 天未访问、大于 500 MB 的文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Docker 磁盘镜像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Docker.raw 可在 Docker 设置中回收</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>npm 全局缓存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浏览器缓存（Safari + Chrome）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应用日志</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>旧安装包</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移除前（扫描实测）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移除后（估算）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消勾选这条建议</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>勾选这条建议</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收起明细</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>展开明细，逐条查看 / 单独勾选</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消全选</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全选</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>忽略这条建议（不再提示）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>改为整个扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只看「%@」</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只分析结果页当前所在的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 个路径不再提示</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>管理…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>为什么安全？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「安全可删」均为缓存或构建产物，删除后系统或下次构建会自动重建；所有项目先移到废纸篓，可随时还原。</source>
        <translation>「安全可删」均为缓存或构建产物，删除后系统或下次构建会自动重建；所有项目先移到回收站，可随时还原。</translation>
    </message>
    <message>
        <source>清理历史</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上次清理 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尚无清理记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>累计移到废纸篓 %@</source>
        <translation>累计移到回收站 %@</translation>
    </message>
    <message>
        <source>部分完成 · 请检查未完成的项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已永久删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已移到废纸篓</source>
        <translation>已移到回收站</translation>
    </message>
    <message numerus="yes">
        <source>本次共移入 %@ · 已永久删除 %lld 项</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个项目 · 用时 %lld 秒 · 移走 %@ 个文件</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>文件还在废纸篓里，磁盘空间尚未释放</source>
        <translation>文件还在回收站里，磁盘空间尚未释放</translation>
    </message>
    <message numerus="yes">
        <source>尚有 %lld 项未完成 · %@</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>检查无误后可以在这里永久删除本次移入的项目（不动废纸篓里的其他内容），或稍后在 Finder 清空废纸篓。</source>
        <translation>检查无误后可以在这里永久删除本次移入的项目（不动回收站里的其他内容），或稍后在文件管理器中清空回收站。</translation>
    </message>
    <message numerus="yes">
        <source>另有 %lld 项无法定位到废纸篓，请在 Finder 中检查</source>
        <translation>
            <numerusform>另有 %lld 项无法定位到回收站，请在文件管理器中检查</numerusform>
        </translation>
    </message>
    <message>
        <source>重试未完成项目…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>永久删除这些项目…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在处理 %lld / %lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下个月这些文件可能又会堆起来</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启用每月提醒，满一个月后打开 Sorvek 时会提示你重新扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>磁盘清干净了，屏幕呢？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>擦擦屏幕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看废纸篓</source>
        <translation>查看回收站</translation>
    </message>
    <message>
        <source>完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次移入的项目已永久删除；可用空间以系统报告为准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未永久删除的项目仍可在废纸篓中检查</source>
        <translation>未永久删除的项目仍可在回收站中检查</translation>
    </message>
    <message>
        <source>可释放空间</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>· %lld 条建议</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>· 占当前已用 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>范围：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在分析可清理项…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有发现可清理项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前范围内未识别到可安全清理的内容。</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>已忽略 %lld 个路径，可在边栏「已忽略」里恢复。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%lld 项 · %@ · %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收起</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看全部 →</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+ %lld 项更多 · 共 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只移到废纸篓，随时可恢复</source>
        <translation>只移到回收站，随时可恢复</translation>
    </message>
    <message numerus="yes">
        <source>已选 %lld 类</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>正在移到废纸篓 %lld / %lld</source>
        <translation>正在移到回收站 %lld / %lld</translation>
    </message>
    <message>
        <source>移到废纸篓（%@）</source>
        <translation>移到回收站（%@）</translation>
    </message>
    <message>
        <source>将选中项移到废纸篓？</source>
        <translation>将选中项移到回收站？</translation>
    </message>
    <message numerus="yes">
        <source>将把已选 %lld 类、共 %@ 的内容移到废纸篓，可随时从废纸篓恢复。</source>
        <translation>
            <numerusform>将把已选 %lld 类、共 %@ 的内容移到回收站，可随时从回收站恢复。</numerusform>
        </translation>
    </message>
    <message>
        <source>清理明细</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从上到下，按移入废纸篓的大小排序</source>
        <translation>从上到下，按移入回收站的大小排序</translation>
    </message>
    <message numerus="yes">
        <source>+ %lld 项小项（%@）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 项未能删除</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>已忽略的路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>忽略此项（不再提示）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上次打开 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无打开记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App Store 可重装</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@需手动处理：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>一并卸载支持文件 %lld 项 · %@</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>· 已保留 %lld 项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次清理</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 项 · 用时 %lld 秒</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>磁盘状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本目录移除后约 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统报告可用 %@ / 共 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可用空间以系统报告为准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>累计成就</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已清理 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>共 %lld 次清理</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>网络卷</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这个项目中有挂载点，未永久删除。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这个文件夹中有挂载点，未移到废纸篓。</source>
        <translation>这个文件夹中有挂载点，未移到回收站。</translation>
    </message>
    <message>
        <source>剩余</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>空间概览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可清除空间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统把缓存、可再下载的内容算作「可用」,所以报告的已用偏小;但这些文件此刻真实占着磁盘,遍历时一定会扫到。</source>
        <translation>系统把缓存、可再下载的内容算作「可用」,所以报告的已用偏小;但这些文件此刻真实占着磁盘,遍历时一定会扫到。</translation>
    </message>
    <message>
        <source>写时复制副本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>APFS 的 clone 共享同一份物理块,但每份都有独立的文件记录,按各自的占用累加会重复计一次。虚拟机镜像、模拟器、游戏更新用得最多。</source>
        <translation>写时复制(Btrfs、XFS 等的 reflink)的副本共享同一份物理块,但每份都有独立的文件记录,按各自的占用累加会重复计一次。虚拟机镜像、容器、游戏更新用得最多。</translation>
    </message>
    <message>
        <source>已跳过的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>被跳过的云同步文件夹不计入实测占用,会让这个数字偏小。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实测占用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已用 · %@ 可用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本文件夹占用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本文件夹 · 占总 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统报告已用 %@ · 可用 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>为什么不一样?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>去清理</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>检测到 %lld 个长期未打开的 app</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>共占 %@ · %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改于 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有匹配的项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%@」中未在树图铺开的项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 项 · 共 %@ · 按大小排序</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>此文件夹没有可显示的内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应用或包</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ · 占总 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 个项目</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>搜索 (⌘F)</source>
        <translation>搜索 (Ctrl+F)</translation>
    </message>
    <message>
        <source>本层子项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分类</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上一级 (⌘↑)</source>
        <translation>上一级 (Alt+↑ 或 Ctrl+↑)</translation>
    </message>
    <message>
        <source>正在搜索…</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>还有 %lld 个匹配项，输入更多字符可收窄</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>占本层 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开发商</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>版本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ · App Store</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上次打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选中项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>进入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快速预览（空格）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移到废纸篓 (⌘⌫)</source>
        <translation>移到回收站 (Delete)</translation>
    </message>
    <message>
        <source>%@ · %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在树图中定位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消选择</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加入选择</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重置筛选</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除筛选</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全选当前结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空选择</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>切换筛选会保留选择</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移到废纸篓…</source>
        <translation>移到回收站…</translation>
    </message>
    <message>
        <source>已选项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>范围：%@ · 符合条件的最大 %lld 项</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>正在统计…</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>当前列表 · %lld 项</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>尚未选择项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有符合条件的文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有可显示的文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>返回结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看已选</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已选 %lld 项 · %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>识别中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已扫描文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描速度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分类构成（实时）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>灰色为尚未扫到的部分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最新发现</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫完后在「最大文件」里能看到完整榜单</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待发现大文件…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实时构成图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>/秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已分析 · 共 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已分析</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在整理结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>· 深度 %lld 层</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消扫描 (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>剩余约 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已识别分类</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在整理结果…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描中 · 按 Esc 取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在扫描 — %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>包含并重新扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已跳过 %@(读取慢)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>松开即可开始扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>或把文件夹从 Finder 拖到这个窗口里</source>
        <translation>或把文件夹从文件管理器拖到这个窗口里</translation>
    </message>
    <message>
        <source>小提示：在 Finder 中右键任意文件夹，选择「服务 → 用 Sorvek 分析」可直接进入扫描</source>
        <translation>小提示：在文件管理器中右键任意文件夹，选择「打开方式 → Sorvek」可直接进入扫描</translation>
    </message>
    <message>
        <source>磁盘空间分析</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>看清空间，留给重要的文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从占用到清理，每一步都心中有数。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>看清占用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>安心清理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上一步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跳过</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorvek 能帮你</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>看清空间去了哪里</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>格子越大占得越多，点进去逐层查看，还有一张「最大文件」榜单</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找出可以清理的东西</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缓存、构建产物、长期没打开的应用，分「安全可删」和「建议检查」两档</source>
        <translation>缓存、构建产物、项目依赖目录，分「安全可删」和「建议检查」两档</translation>
    </message>
    <message>
        <source>删除只进废纸篓</source>
        <translation>删除只进回收站</translation>
    </message>
    <message>
        <source>随时可以恢复；清空废纸篓后空间才真正释放，Sorvek 会明确告诉你</source>
        <translation>随时可以恢复；清空回收站后空间才真正释放，Sorvek 会明确告诉你</translation>
    </message>
    <message>
        <source>授予完整磁盘访问</source>
        <translation>访问你的文件</translation>
    </message>
    <message>
        <source>Sorvek 需要权限才能统计系统目录与其他用户的数据。未授权也能正常使用，只是部分区域看不到。</source>
        <translation>Linux 无需授权：Sorvek 会统计你的账户能读取的所有文件夹；系统目录与其他用户的数据中无权读取的部分会被跳过，并在结果中注明。</translation>
    </message>
    <message>
        <source>尚未授予</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开系统设置</source>
        <translation type="vanished"></translation>
    </message>
    <message>
        <source>在 Finder 中显示 Sorvek</source>
        <translation type="vanished">在文件管理器中显示 Sorvek</translation>
    </message>
    <message>
        <source>Sorvek 不会自动出现在列表里：在「完整磁盘访问权限」中点左下角的 ＋ 选择 Sorvek，
或把上面「在 Finder 中显示」的 Sorvek 直接拖进列表，再打开它的开关 → 回来点「重新检查」</source>
        <translation>Linux 没有这份权限列表：Sorvek 会读取你的账户能读取的每个文件夹，
无法读取的文件夹计为受保护。这里无需打开任何开关。</translation>
    </message>
    <message>
        <source>当前以命令行方式运行，无法授予完整磁盘访问。请先用 scripts/bundle.sh 打包成 Sorvek.app 再授权。</source>
        <translation>当前从构建文件夹运行。Linux 无需授予磁盘访问权限：你的账户能读取的文件夹都会被扫描。</translation>
    </message>
    <message>
        <source>选择文件夹…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开文件夹… (⌘O)</source>
        <translation>打开文件夹… (Ctrl+O)</translation>
    </message>
    <message>
        <source>分析 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启动磁盘 · %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快速访问</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点击直接开始扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上次分析的位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从最近列表移除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已不存在</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可秒回</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回到这份结果（无需重新扫描）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新扫描此位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>路径已不存在</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除历史</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>距上次扫描已有一段时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>建议重新扫描，了解最新的空间占用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>忽略</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>版本 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorvek 需要图形桌面（未设置 DISPLAY 或 WAYLAND_DISPLAY）。不开窗口查看文件夹：sorvek --render-dashboard-real 文件夹 [输出.png]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新的分析</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回到起始页，选择要分析的文件夹或磁盘 (⌘N)</source>
        <translation>回到起始页，选择要分析的文件夹或磁盘 (Ctrl+N)</translation>
    </message>
    <message>
        <source>概览 ⌘1 · 最大文件 ⌘2 · 清理建议 ⌘3</source>
        <translation>概览 Ctrl+1 · 最大文件 Ctrl+2 · 清理建议 Ctrl+3</translation>
    </message>
    <message>
        <source>视图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新分析可清理项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新扫描 (⌘R)</source>
        <translation>重新扫描 (Ctrl+R)</translation>
    </message>
    <message>
        <source>没有读取权限。可在「系统设置 → 隐私与安全性 → 完全磁盘访问」里允许 Sorvek 后重试。</source>
        <translation>没有读取权限。请检查文件夹的权限后重试。</translation>
    </message>
    <message>
        <source>这个文件夹受系统权限保护，授予「完全磁盘访问」也读不到里面的内容。</source>
        <translation>这个文件夹受权限保护，Sorvek 读不到里面的内容。</translation>
    </message>
    <message>
        <source>文件夹无法读取（读取失败或已被移走）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>该文件夹为空。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有可显示的内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开「完全磁盘访问」设置</source>
        <translation>打开访问权限设置</translation>
    </message>
    <message>
        <source>回到起始页</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹无法读取，其中 %lld 个授权「完全磁盘访问」后就能读到。</source>
        <translation>
            <numerusform>扫描不完整：%lld 个文件夹无法读取，其中 %lld 个授权后就能读到。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹受系统权限保护、读不到，授权也一样。</source>
        <translation>
            <numerusform>扫描不完整：%lld 个文件夹受权限保护、读不到。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹无法读取，其中 %lld 个受系统权限保护、授权也读不到。</source>
        <translation>
            <numerusform>扫描不完整：%lld 个文件夹无法读取，其中 %lld 个受权限保护、读不到。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>扫描不完整：%lld 个文件夹无法读取（读取失败或已被移走）。结果与清理建议未覆盖这些区域。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>这些是 macOS 保留给系统自己的目录（临时目录、系统数据库等），几乎不占空间，体积统计基本不受影响。</source>
        <translation>这些是系统或其他用户自己保留的目录（临时目录、系统数据库等），几乎不占空间，体积统计基本不受影响。</translation>
    </message>
    <message>
        <source>…另有 %lld 个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取的文件夹（样本）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于 Sorvek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检查更新…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>意见反馈…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开文件夹…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分析个人文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上一级</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回到顶层</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>搜索…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择一个文件夹或磁盘开始分析</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已将「%@」移到废纸篓 · %@</source>
        <translation>已将「%@」移到回收站 · %@</translation>
    </message>
    <message>
        <source>显示废纸篓</source>
        <translation>显示回收站</translation>
    </message>
    <message>
        <source>没能打开文件管理器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已把路径 %@ 复制到剪贴板，可粘贴到文件管理器的地址栏或终端里打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到要分析的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%@」不存在或无法访问。请检查路径，或在起始页选择要分析的文件夹。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finder</source>
        <translation>文件管理器</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>共 %lld 页</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>文件已损坏，无法预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件受密码保护，无法预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只删除了一部分：已永久删除 %@，其余 %@ 仍在废纸篓中。%@</source>
        <translation>只删除了一部分：已永久删除 %@，其余 %@ 仍在回收站中。%@</translation>
    </message>
    <message>
        <source>无法确定这个项目的完整位置，未移到废纸篓。</source>
        <translation>无法确定这个项目的完整位置，未移到回收站。</translation>
    </message>
    <message>
        <source>这个项目已在废纸篓中。</source>
        <translation>这个项目已在回收站中。</translation>
    </message>
    <message>
        <source>移动时这个文件夹中出现了挂载点：它连同挂载点留在了废纸篓中，不会被永久删除；清空废纸篓前请先卸载。</source>
        <translation>移动时这个文件夹中出现了挂载点：它连同挂载点留在了回收站中，不会被永久删除；清空回收站前请先卸载。</translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统不记录应用的上次打开时间，此项设置不会生效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项（Homebrew、pip、JetBrains 等）可单独取消勾选</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>node_modules（%lld 个项目中的 %lld 个）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Pods（%lld 个项目中的 %lld 个）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Python 虚拟环境（%lld 个中的 %lld 个）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@（%lld 项中的 %lld 项）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>其中 %lld 项仍在废纸篓里，可以在这里重试永久删除（不动废纸篓里的其他内容）。</source>
        <translation>
            <numerusform>其中 %lld 项仍在回收站里，可以在这里重试永久删除（不动回收站里的其他内容）。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 项已不在废纸篓里（可能已被还原或移走），无法在这里删除；请在 Finder 中检查。</source>
        <translation>
            <numerusform>%lld 项已不在回收站里（可能已被还原或移走），无法在这里删除；请在文件管理器中检查。</numerusform>
        </translation>
    </message>
    <message>
        <source>未永久删除的项目已不在废纸篓里，请在 Finder 中检查</source>
        <translation>未永久删除的项目已不在回收站里，请在文件管理器中检查</translation>
    </message>
    <message>
        <source>以 ~ 开头的文件夹在你自己的个人文件夹里，但权限不允许你的账户读取，大小没有计入，可能不小；给自己加上读取权限后重新扫描即可计入。其余是系统或其他用户自己保留的目录，几乎不占空间。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这些文件夹在你自己的个人文件夹里，但权限不允许你的账户读取，大小没有计入，可能不小；给自己加上读取权限后重新扫描即可计入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这个文件夹里的内容都不占用磁盘空间。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorvek 已在运行，但它的窗口没有回应</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请切换到已打开的 Sorvek 窗口，或结束它后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 项已放回原处</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>❌ 渲染失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用法: --smoke-preview &lt;文件A&gt; &lt;文件B&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   onClose 回调</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1  打开预览 A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2  关闭预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3  再打开预览 A（此前在这里崩）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4  换成 B（窗口开着直接切换）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5  关闭预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6  再打开预览 B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 全部关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✅ 冒烟通过：预览窗口打开、关闭、再打开与切换内容均无崩溃</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>❌ 编码 PNG 失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>❌ 写文件失败：</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>✅ 已写出 %lld 字节 → %@</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>扫描并渲染仪表盘：%@ → %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分类：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>顶层项：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实测 %@ · 系统报告已用 %@ · 差额 %@，说明展开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实测 %@ · 系统报告已用 %@ · 差额 %@，说明收起</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>查询 "%@" 命中 %lld 条：</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>❌ 擦屏幕冒烟失败：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1  进入擦屏幕模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 块屏都盖上了黑窗</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>2  按住 Esc 后松开 —— 应取消，不退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>松手取消后仍在擦屏幕模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3  按住 Esc 满 %@ 秒 —— 应退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长按退出，黑窗已全部关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4  再次进入（窗口不复用；2.1.2 的崩溃就在这条重复开关的路径上）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刚进入时的失活抖动被忽略</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5  抖动复查 —— app 仍在前台就不该误退</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复查看到 app 仍在前台，没有误退</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   – app 真的失去了前台，复查退出正确；重新进入继续</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6  模拟 Cmd-Tab 走掉 —— 安全退出</source>
        <translation>6  模拟 Alt+Tab 切走 —— 安全退出</translation>
    </message>
    <message>
        <source>app 失活后自动退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7  再次进入后模拟插拔显示器 —— 安全退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示器配置变化后自动退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✅ 冒烟通过：擦屏幕模式进入 / 取消 / 长按退出 / 安全退出 / 重复开关无崩溃</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这个文件夹位于系统的虚拟文件系统上（如 /proc、/sys）：里面的内容由系统即时生成，不占用磁盘空间，扫描不计入这类文件系统。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无需检查</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：其他用户可以改动通往主文件夹的路径，因此不会移到那里的废纸篓。</source>
        <translation>以另一个用户的身份运行：其他用户可以改动通往主文件夹的路径，因此不会移到那里的回收站。</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：废纸篓所在的文件夹不存在，应由主文件夹的所有者建立，因此未移动。</source>
        <translation>以另一个用户的身份运行：回收站所在的文件夹不存在，应由主文件夹的所有者建立，因此未移动。</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：通往废纸篓的路径上有不属于主文件夹所有者的项目，因此未移动。</source>
        <translation>以另一个用户的身份运行：通往回收站的路径上有不属于主文件夹所有者的项目，因此未移动。</translation>
    </message>
    <message>
        <source>以另一个用户的身份运行，却无法把建立的项目交给主文件夹的所有者，因此未移动。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>以另一个用户的身份运行：这个项目所在的磁盘不属于主文件夹的所有者，那里也没有其废纸篓，因此未移动。</source>
        <translation>以另一个用户的身份运行：这个项目所在的磁盘不属于主文件夹的所有者，那里也没有其回收站，因此未移动。</translation>
    </message>
    <message>
        <source>中间的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次移入的项目都已放回原处</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已放回原处</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>+ %lld 项小项</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ 及另外 %lld 项</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>已移到废纸篓 %@ · %lld 项未能删除</source>
        <translation>
            <numerusform>已移到回收站 %@ · %lld 项未能删除</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个文件另有硬链接，移走后不会释放空间。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%@：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大小计在另一个硬链接处：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>其中 %lld 个文件（%@）已计在另一个硬链接处</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>计在 %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>硬链接</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld 个文件另有硬链接</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>其中 %lld 个文件另有硬链接；单独移走可释放 %@</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>
