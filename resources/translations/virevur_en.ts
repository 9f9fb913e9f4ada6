<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CoreText</name>
    <message>
        <source>找不到配置文件</source>
        <translation>Configuration file not found</translation>
    </message>
    <message>
        <source>加载ini错误！</source>
        <translation>Error loading an ini file!</translation>
    </message>
    <message>
        <source>文件中没有宏</source>
        <translation>The file holds no macros</translation>
    </message>
    <message>
        <source>文件中没有配置</source>
        <translation>The file holds no profile</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>Cannot write the file</translation>
    </message>
    <message>
        <source>取色键无效,请设置为其他键</source>
        <translation>The colour-pick key is not available; choose another function</translation>
    </message>
    <message>
        <source>請插入【Zozediv】USB鼠標</source>
        <translation>Please plug in the Zozediv USB mouse</translation>
    </message>
    <message>
        <source>选项前添加    </source>
        <translation>Insert before</translation>
    </message>
    <message>
        <source>选项后添加 </source>
        <translation>Insert after</translation>
    </message>
    <message>
        <source>修改延迟</source>
        <translation>Change delay</translation>
    </message>
    <message>
        <source>删除此项</source>
        <translation>Delete event</translation>
    </message>
    <message>
        <source>左键   </source>
        <translation>Left button</translation>
    </message>
    <message>
        <source>右键</source>
        <translation>Right button</translation>
    </message>
    <message>
        <source>中键</source>
        <translation>Middle button</translation>
    </message>
    <message>
        <source>按下  </source>
        <translation>Press</translation>
    </message>
    <message>
        <source>释放</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>显示界面   </source>
        <translation>Show window</translation>
    </message>
    <message>
        <source>退出驱动</source>
        <translation>Exit driver</translation>
    </message>
    <message>
        <source>不可录制</source>
        <translation>Not recordable</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>驱动运行中...</source>
        <translation>Driver running...</translation>
    </message>
    <message>
        <source>配置完成，请点击鼠标第[%1]键运行驱动</source>
        <translation>Done: click mouse button [%1] to start the driver</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>录制</source>
        <translation>Record</translation>
    </message>
</context>
<context>
    <name>Notification</name>
    <message>
        <source>配置%1</source>
        <translation>Profile %1</translation>
    </message>
</context>
<context>
    <name>SystemMenu</name>
    <message>
        <source>还原(&amp;R)</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>移动(&amp;M)</source>
        <translation>&amp;Move</translation>
    </message>
    <message>
        <source>最小化(&amp;N)</source>
        <translation>Mi&amp;nimize</translation>
    </message>
    <message>
        <source>关闭(&amp;C)	Alt+F4</source>
        <translation>&amp;Close	Alt+F4</translation>
    </message>
</context>
</TS>
