-- Tax-control invoicing items of two offices; GL01 keeps a row for the ended item 13.
INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识) VALUES ('GL01', '01', '2221010203', '304080401', '物业服务费', '6', NULL, NULL, NULL)
GO
INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识) VALUES ('GL01', '02', '2221010203', '304080401', '物业服务费（商铺）', '6', NULL, NULL, NULL)
GO
INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识) VALUES ('GL01', '06', '2221010202', '304050202', '停车服务费', '9', NULL, NULL, NULL)
GO
INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识) VALUES ('GL01', '07', '2221010202', '304050202', '临时停车费', '9', '免税', NULL, '1 ')
GO
INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识) VALUES ('GL01', '12', '2221010202', '304050502', '不动产经营租赁服务', '9', '按5%简易征收', '06', NULL)
GO
INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识) VALUES ('GL01', '13', '2221010203', '304080401', '广告位使用费', '6', NULL, NULL, NULL)
GO
INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识) VALUES ('GL02', '01', '2221010203', '304080401', '物业服务费', '6', NULL, NULL, NULL)
GO
INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识) VALUES ('GL02', '02', NULL, '304080401', '商铺物业服务费', '6', NULL, NULL, NULL)
GO
INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识) VALUES ('GL02', '08', '2221010203', '304080401', '装修管理服务费', '6', NULL, NULL, NULL)
GO
INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识) VALUES ('GL02', '12', '2221010202', '304050502', '场地租赁服务', '9', '按5%简易征收', '06', NULL)
GO
