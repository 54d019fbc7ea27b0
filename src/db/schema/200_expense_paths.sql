-- Expense-claim approval paths: one header per path (claimant department category,
-- expense category and amount range), and the numbered approval steps of each path.
CREATE TABLE 报销审批路径设置 (
    ID BIGINT IDENTITY(1,1) PRIMARY KEY,
    审批路径代号 NVARCHAR(50) NOT NULL,
    审批路径名称 NVARCHAR(200) NOT NULL,
    报销部门类别代号 NVARCHAR(50) NOT NULL,
    报销类别 NVARCHAR(100) NOT NULL,
    金额下限 DECIMAL(18,2) NOT NULL,
    金额上限 DECIMAL(18,2) NOT NULL,
    起始日期 DATETIME NULL,
    终止日期 DATETIME NULL,
    本部门主管审批 BIT NULL,
    本部门审批岗位 NVARCHAR(50) NULL,
    层次 NVARCHAR(100) NULL,
    备注 NVARCHAR(1000) NULL,
    CzyDH NVARCHAR(50) NULL,
    Updatedate NVARCHAR(30) NULL
)
GO
CREATE INDEX IX_报销审批路径设置_代号 ON 报销审批路径设置 (审批路径代号)
GO
CREATE TABLE 报销审批路径 (
    ID BIGINT IDENTITY(1,1) PRIMARY KEY,
    报销审批ID BIGINT NOT NULL,
    审批环节序号 INT NOT NULL,
    层次 NVARCHAR(100) NULL,
    部门代号 NVARCHAR(50) NULL,
    岗位代号 NVARCHAR(50) NULL,
    起始日期 DATETIME NULL,
    终止日期 DATETIME NULL,
    备注 NVARCHAR(500) NULL,
    CzyDH NVARCHAR(50) NULL,
    Updatedate NVARCHAR(30) NULL
)
GO
CREATE INDEX IX_报销审批路径_路径 ON 报销审批路径 (报销审批ID, 审批环节序号)
GO
