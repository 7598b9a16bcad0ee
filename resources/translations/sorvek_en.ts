<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Sorvek</name>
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
