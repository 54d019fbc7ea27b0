-- Body templates of administrative document kinds (a web page or rich text) and the
-- pictures of web-page templates.
CREATE TABLE XZ文件模板 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    行政文件ID INT NULL,
    文件编号 NVARCHAR(50) NULL,
    模板标题 NVARCHAR(200) NULL,
    模板文件类型 NVARCHAR(20) NULL,
    模板内容 VARBINARY(MAX) NULL,
    czydh NVARCHAR(50) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_XZ文件模板_行政文件ID ON XZ文件模板 (行政文件ID)
GO
CREATE TABLE XZ文件模板图片 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    TemplatID INT NULL,
    ImageName NVARCHAR(400) NULL,
    Image VARBINARY(MAX) NULL
)
GO
CREATE INDEX IX_XZ文件模板图片_TemplatID ON XZ文件模板图片 (TemplatID)
GO
