-- Demo body templates: rich text for 公司发文, a web page for 会议通知.
INSERT INTO XZ文件模板 (行政文件ID, 模板文件类型, 模板内容)
SELECT ID, 'RTF', '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
{\colortbl ;\red255\green0\blue0;}
\viewkind4\uc1\pard\qc\b\f0\fs32 \''b9\''ab\''cb\''be\''b7\''a2\''ce\''c4\par
\pard\ql\b0\fs21 \''b8\''f7\''b2\''bf\''c3\''c5\''a3\''ba\par
\cf1\protect \''a3\''a8\''d5\''fd\''ce\''c4\''a3\''a9\cf0\protect0\par
}
' FROM XZ文件名称 WHERE 文件编号 = '0101'
GO
INSERT INTO XZ文件模板 (行政文件ID, 模板标题, 模板文件类型, 模板内容)
SELECT ID, '会议通知.htm', 'HTML', '<p align="center"><b>会议通知</b></p><p>时间：</p><p>地点：</p>' FROM XZ文件名称 WHERE 文件编号 = '0201'
GO
