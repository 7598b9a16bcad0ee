<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hant" sourcelanguage="zh_CN">
<context>
    <name>Sorvek</name>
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
