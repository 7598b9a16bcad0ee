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
</context>
</TS>
