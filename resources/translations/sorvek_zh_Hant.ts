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
</context>
</TS>
