/*
 * Fills an empty schema with demo rows: a fixed menu list, then either a small realistic
 * organisation (Populate) or a large synthetic one sized by BulkSize (PopulateBulk). Both run
 * inside one Sql::Transaction whose Commit comes only after the last insert. Both start with
 * InsertCommon's lookup rows, then insert departments with superior links, positions, employees
 * and assignments, in that order, through reused Sql::Prepared statements. Populate also derives
 * modules and group grants from MenuEntries, so the menu and the permissions match, and then runs
 * the demo SQL resources. Random choices come from fixed-seed generators.
 */
#include "db/DemoData.h"

#include "db/Schema.h"
#include "db/Sql.h"

#include <QDate>
#include <QDir>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <random>

namespace DemoData {

// Built once, on the first call, as a function-local static. Entries keep their insertion order,
// and every item follows its top-level entry, which Populate relies on when it inserts modules.
const QList<MenuEntry>& MenuEntries() {
    static const QList<MenuEntry> entries = [] {
        QList<MenuEntry> e;
        // A top-level entry has an empty parent; an item names its parent as written here.
        auto sub = [&](const char* name) { e.append({QString::fromUtf8(name), QString(), false}); };
        auto item = [&](const char* parent, const char* name, bool sep = false) {
            e.append({QString::fromUtf8(name), QString::fromUtf8(parent), sep});
        };
        sub("基础信息设置");
        for (const char* n : {"票据类型设置", "合同类型设置", "合同事务处理人设置", "文件类型及名称设置", "印章设置"}) item("基础信息设置", n);
        // A separator entry: its name is kept as it stands, but Populate skips every separator for
        // modules and grants.
        item("基础信息设置", "H7", true);
        for (const char* n : {"会计科目类别设置", "会计科目设置", "收费项目设置", "收费方式设置", "收费年月性质对应科目设置", "增票开票项目设置"}) item("基础信息设置", n);
        item("基础信息设置", "H8", true);
        item("基础信息设置", "管理项目设置");
        item("基础信息设置", "房屋性质设置");
        item("基础信息设置", "H69", true);
        item("基础信息设置", "文件紧急程度及处理时限设置");
        item("基础信息设置", "H201706", true);
        item("基础信息设置", "扫码支付接口设置");
        item("基础信息设置", "电子发票接口设置");
        item("基础信息设置", "H22", true);
        item("基础信息设置", "开票服务器及纳税人设置");
        item("基础信息设置", "开票部门对应开票终端设置");
        item("基础信息设置", "H201905", true);
        item("基础信息设置", "供应商设置");
        item("基础信息设置", "hb201912", true);
        for (const char* n : {"押金项目设置", "合同类型对应标的模板设置", "员工授权管理处设置", "员工授权部门设置"}) item("基础信息设置", n);
        sub("流程设置");
        for (const char* n : {"报销审批路径设置", "签报流程设置", "奖金类审批流程设置", "预算计划体系设置"}) item("流程设置", n);
        sub("系统权限设置");
        for (const char* n : {"组策略", "专项权限设置", "非本部门制单人设置"}) item("系统权限设置", n);
        // Has no items, yet still becomes a module granted to group 01.
        sub("其它模块");
        sub("退出系统");
        item("退出系统", "退出");
        item("退出系统", "注销");
        sub("关于");
        item("关于", "关于软件");
        item("关于", "联系我们");
        return e;
    }();
    return entries;
}

namespace {

// Dates in the ISO form that the bulk rows store.
QString D(const QDate& d) { return d.toString("yyyy-MM-dd"); }

const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "高", "罗"};
const char* const kGiven[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛", "明", "超", "秀英", "霞", "平", "刚", "桂英", "建华", "晓东", "志强", "海燕", "俊", "婷"};

// One uniformly drawn surname plus one given name; duplicates are possible, so names are not
// unique.
QString Name(std::mt19937& rng) {
    std::uniform_int_distribution<int> s(0, std::size(kSurnames) - 1), g(0, std::size(kGiven) - 1);
    return QString::fromUtf8(kSurnames[s(rng)]) + QString::fromUtf8(kGiven[g(rng)]);
}

// level 0 is the head office, 1 a division, 2 an office, 3 a team; superior is empty only for the
// root; category is a code from InsertCommon.
struct Dept { QString code, name, category, superior; int level; };

// Lookup rows both populations rely on: department categories 01–04 (09 ended), position
// attributes, and position categories 01–06, which refer to the attributes and which posts pick by
// code.
void InsertCommon(QSqlDatabase db) {
    Sql::Prepared cat("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称, 终止日期) VALUES (?,?,?)", db);
    cat.Run({"01", "公司本部", Sql::NullText()});
    cat.Run({"02", "职能部门", Sql::NullText()});
    cat.Run({"03", "管理处", Sql::NullText()});
    cat.Run({"04", "班组", Sql::NullText()});
    cat.Run({"09", "撤销部门类别", "2019-12-31"});
    Sql::Prepared attr("INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) VALUES (?,?,?)", db);
    attr.Run({"0001", "管理岗", 1});
    attr.Run({"0002", "业务岗", 2});
    attr.Run({"0003", "操作岗", 3});
    Sql::Prepared pc("INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象, 岗位属性, CzyDH, Updatedate) VALUES (?,?,?,?,?,?,?,?,?)", db);
    const QString stamp = "2024/01/02 09:00:00";
    pc.Run({"01", "管理类", "部门及公司管理", 1, 1, 0, "0001", "8001", stamp});
    pc.Run({"02", "财务类", "会计、出纳及财务管理", 1, 0, 0, "0002", "8001", stamp});
    pc.Run({"03", "工程类", "设备维护与工程管理", 0, 0, 0, "0003", "8001", stamp});
    pc.Run({"04", "客服类", "业户服务与收费", 0, 0, 0, "0002", "8001", stamp});
    pc.Run({"05", "行政类", "行政、人事与后勤", 1, 1, 0, "0002", "8001", stamp});
    pc.Run({"06", "安保类", "秩序维护", 0, 0, 1, "0003", "8001", stamp});
}
}

// Builds 221 departments: 1 root, 10 divisions, 7×3 offices, and 3 branches × (3 offices + 10
// management offices × 5 teams).
void Populate(QSqlDatabase db) {
    // Fixed seed, so every run draws the same names and post kinds from the same generator.
    std::mt19937 rng(20261212);
    Sql::Transaction tx(db);
    InsertCommon(db);

    // Departments: head office, divisions, offices (management offices among them), teams.
    QList<Dept> depts;
    depts.append({"01", "总公司", "01", QString(), 0});
    const char* const divisions[] = {"总经理办公室", "财务部", "人力资源部", "工程部", "客户服务部", "品质管理部", "信息中心", "华东物业分公司", "华南物业分公司", "西南物业分公司"};
    const char* const offices[] = {"综合组", "业务一科", "业务二科", "管理处一", "管理处二", "管理处三"};
    const char* const teams[] = {"维修班", "保洁班", "绿化班", "秩序维护班", "客服前台"};
    int divNo = 0;
    for (const char* dv : divisions) {
        ++divNo;
        // Zero-padded division number after the root code, e.g. divNo 3 gives "0103".
        const QString dcode = QStringLiteral("01%1").arg(divNo, 2, 10, QChar('0'));
        // Divisions 8 to 10 are branches, each with 13 offices instead of 3.
        const bool branch = divNo > 7;
        depts.append({dcode, QString::fromUtf8(dv), "02", "01", 1});
        if (!branch) {
            for (int k = 1; k <= 3; ++k) {
                const QString ocode = dcode + QStringLiteral("%1").arg(k, 2, 10, QChar('0'));
                // Office codes append 01–03, e.g. "010302".
                depts.append({ocode, QString::fromUtf8(dv) + QString::fromUtf8(offices[k - 1]), "02", dcode, 2});
            }
            continue;
        }
        for (int k = 1; k <= 13; ++k) {
            const QString ocode = dcode + QStringLiteral("%1").arg(k, 2, 10, QChar('0'));
            // A branch office's name is the branch's first two characters plus an office name, or
            // "第N管理处" from k = 4 on (k = 4 gives N = 1).
            const QString oname = QString::fromUtf8(dv).left(2) + (k <= 3 ? QString::fromUtf8(offices[k - 1]) : QStringLiteral("第%1管理处").arg(k - 3));
            // Offices 4–13 get category 03; those are the ones that later get a 设置管理处 row.
            depts.append({ocode, oname, k <= 3 ? "02" : "03", dcode, 2});
            if (k <= 3) continue;
            for (int t = 1; t <= 5; ++t) {
                const QString tcode = ocode + QStringLiteral("%1").arg(t, 2, 10, QChar('0'));
                // Five teams per management office, e.g. "01080401".
                depts.append({tcode, oname + QString::fromUtf8(teams[t - 1]), "04", ocode, 3});
            }
        }
    }
    Sql::Prepared dept("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES (?,?,?,?,?,?)", db);
    Sql::Prepared link("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期, 终止日期) VALUES (?,?,?,?)", db);
    int seq = 0;
    for (const Dept& d : depts) {
        ++seq;
        // seq follows the list order; the display position counts down from 999, so earlier
        // departments get higher values.
        dept.Run({d.code, d.name, d.category, seq, 1000 - seq, Sql::NullText()});
        // Current links all start 2015-01-01 and stay open; the root gets none.
        if (!d.superior.isEmpty()) link.Run({d.code, d.superior, "2015-01-01", Sql::NullText()});
    }
    // History: the quality department moved from head office to the general manager's office in 2020.
    link.Run({"0106", "01", "2010-01-01", "2019-12-31"});
    // Departments that were closed.
    dept.Run({"0199", "原企划部", "02", ++seq, 0, "2018-06-30"});
    // The closed department and its closed child both have links ending on their closing date.
    link.Run({"0199", "01", "2012-01-01", "2018-06-30"});
    dept.Run({"019901", "原企划部市场科", "02", ++seq, 0, "2018-06-30"});
    link.Run({"019901", "0199", "2012-01-01", "2018-06-30"});

    // Management offices: one per management-office department.
    Sql::Prepared gyd("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 开始日期, 终止日期, 办公地址, 联系电话1, 单位名称) VALUES (?,?,?,?,?,?,?,?)", db);
    // Numbered in list order over the 30 category-03 offices: GL01–GL30, phones such as
    // "0755-86000007" for gydNo 7.
    int gydNo = 0;
    for (const Dept& d : depts) {
        if (d.category != "03") continue;
        ++gydNo;
        gyd.Run({QStringLiteral("GL%1").arg(gydNo, 2, 10, QChar('0')), d.name + QStringLiteral("项目"), d.code, "2015-01-01",
                 Sql::NullText(), d.name + QStringLiteral("服务中心"), QStringLiteral("0755-8600%1").arg(gydNo, 4, 10, QChar('0')), d.name});
    }
    // Points at a branch's first office, which is category 02, with an ended period.
    gyd.Run({"GL99", "已撤场项目", "010801", "2012-01-01", "2020-12-31", "", "", ""});

    // Positions and employees.
    Sql::Prepared pos("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 主要职责, 起始日期, 终止日期, 备注, 非本部门制单) VALUES (?,?,?,?,?,?,?,?,?,?)", db);
    Sql::Prepared emp("INSERT INTO 员工档案 (工号, 姓名, 性别, 帐号密码, 岗位编号, 入职日期, 离职日期, 联系电话) VALUES (?,?,?,?,?,?,?,?)", db);
    Sql::Prepared asg("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES (?,?,?,?,?)", db);
    struct PostKind { const char* name; const char* category; };
    const PostKind managerPosts[] = {{"经理", "01"}, {"副经理", "01"}, {"主管", "01"}};
    const PostKind staffPosts[] = {{"专员", "05"}, {"会计", "02"}, {"出纳", "02"}, {"工程师", "03"}, {"客服专员", "04"}, {"秩序维护员", "06"}};
    // Posts are numbered from 100001 and employees from 10001; each post gets exactly one
    // employee.
    int postNo = 100000, empNo = 10000;
    QStringList postCodes;
    QList<QPair<QString, QString>> postDept;
    for (const Dept& d : depts) {
        // Levels 0 and 3 get 2 posts, levels 1 and 2 get 3, giving 2 + 30 + 180 + 300 = 512 posts
        // and employees 10001–10512.
        const int count = d.level == 0 ? 2 : (d.level == 3 ? 2 : 3);
        for (int i = 0; i < count; ++i) {
            // Post 0 is the manager kind for the level (teams use index 2); the others draw a
            // staff kind. The order of draws fixes every later name.
            const PostKind& k = i == 0 ? managerPosts[qMin(d.level, 2)] : staffPosts[std::uniform_int_distribution<int>(0, 5)(rng)];
            const QString code = QString::number(++postNo);
            const QString holder = QString::number(++empNo);
            pos.Run({code, d.name + QString::fromUtf8(k.name), d.code, QString::fromUtf8(k.category), holder, QString(), "2015-01-01", Sql::NullText(), QString(), 0});
            // Phone suffix from empNo: 10001 × 7919 = 79197919, giving "13979197919".
            emp.Run({holder, Name(rng), std::uniform_int_distribution<int>(0, 1)(rng) ? "男" : "女", "123456", code, "2015-03-01", Sql::NullText(),
                     QStringLiteral("139%1").arg(empNo * 7919 % 100000000, 8, 10, QChar('0'))});
            // Each employee's own post is their main assignment.
            asg.Run({holder, code, true, "2015-03-01", Sql::NullText()});
            postCodes << code;
            postDept.append({code, d.code});
        }
    }
    // Part-time holders: every 9th employee also holds the next department's first post.
    for (int i = 9; i + 3 < postCodes.size(); i += 9)
        asg.Run({QString::number(10000 + i), postCodes[i + 3], false, "2020-01-01", Sql::NullText()});
    // Left employees and ended assignments.
    Sql::Execute("UPDATE 员工档案 SET 离职日期 = ? WHERE 工号 IN ('10030', '10031', '10032')", {"2023-06-30"}, db);
    // Ends the assignments of the same three employees on their leaving date, so both tables
    // agree.
    Sql::Execute("UPDATE 岗位员工new SET 离岗日期 = ? WHERE 员工代号 IN ('10030', '10031', '10032')", {"2023-06-30"}, db);

    // The first post inserted for a department, which is its manager post, or an empty string when
    // the department has none.
    auto firstPostOf = [&](const QString& deptCode) {
        for (const auto& pd : postDept)
            if (pd.second == deptCode) return pd.first;
        return QString();
    };
    // The administrator: a main post in the information centre and a part-time post in finance.
    pos.Run({"900001", "系统管理员", "0107", "01", kAdminNo, "系统配置与权限管理", "2016-01-01", Sql::NullText(), QString(), 0});
    emp.Run({kAdminNo, "陈启明", "男", kAdminPassword, "900001", "2016-01-01", Sql::NullText(), "13900008001"});
    asg.Run({kAdminNo, "900001", true, "2016-01-01", Sql::NullText()});
    // A part-time assignment to the first post of department 0102.
    asg.Run({kAdminNo, firstPostOf("0102"), false, "2021-01-01", Sql::NullText()});

    // Permission groups, the module and menu tree, and the grants.
    const QString stamp = "2024/01/02 09:00:00";
    // Group is bracketed because GROUP is an SQL keyword.
    Sql::Prepared grp("INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel, CzyDH, Updatedate) VALUES (?,?,?,?,?,?)", db);
    grp.Run({"01", "系统管理员组", "全部设置", 1, kAdminNo, stamp});
    grp.Run({"02", "财务设置组", "科目、收费与开票设置", 1, kAdminNo, stamp});
    grp.Run({"03", "行政设置组", "文件、印章与合同设置", 1, kAdminNo, stamp});
    Sql::Prepared mod("INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES (?,?,?,?)", db);
    Sql::Prepared gp("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES (?,?,?,?,?,?)", db);
    // The root module, which has no superior.
    mod.Run({kModuleName, kModuleName, Sql::NullText(), kModuleName});
    const QSet<QString> finance = {"基础信息设置", "会计科目类别设置", "会计科目设置", "收费项目设置", "收费方式设置", "收费年月性质对应科目设置", "增票开票项目设置", "票据类型设置"};
    const QSet<QString> admin = {"基础信息设置", "文件类型及名称设置", "印章设置", "合同类型设置", "合同事务处理人设置", "合同类型对应标的模板设置", "文件紧急程度及处理时限设置", "流程设置", "签报流程设置"};
    // Top-level entries come before their items, so each module's superior row already exists when
    // the module is inserted.
    for (const MenuEntry& m : MenuEntries()) {
        if (m.separator) continue;
        mod.Run({m.name, m.name, m.parent.isEmpty() ? kModuleName : m.parent, kModuleName});
        // Group 01 gets every non-separator entry; groups 02 and 03 get only their sets, which
        // include the top-level entries above their items.
        gp.Run({"01", m.name, kModuleName, true, kAdminNo, stamp});
        if (finance.contains(m.name)) gp.Run({"02", m.name, kModuleName, true, kAdminNo, stamp});
        if (admin.contains(m.name)) gp.Run({"03", m.name, kModuleName, true, kAdminNo, stamp});
    }
    Sql::Prepared bind("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?,?,?)", db);
    // Ties groups to posts: 01 to the administrator's post, 02 and 03 to first posts of
    // departments.
    bind.Run({"01", "900001", 1});
    bind.Run({"02", firstPostOf("0102"), 1});
    bind.Run({"02", firstPostOf("010201"), 1});
    bind.Run({"03", firstPostOf("0101"), 1});

    // Special right of the administrator's post.
    Sql::Execute("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES (?,?,?)", {"项目管理", "0107", "900001"}, db);

    // Stored demo rows of the other settings.
    QDir dir(QStringLiteral(":/demo"));
    // Sorted by name so the resources run in a stable order, inside the same transaction.
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        Schema::RunResource(db, dir.filePath(f));
    // Nothing is committed before this point.
    tx.Commit();
}

// Synthetic rows sized by BulkSize: a department tree of about the requested depth, posts spread
// over the departments, and employees for the first posts only.
void PopulateBulk(QSqlDatabase db, const BulkSize& size) {
    std::mt19937 rng(42);
    Sql::Transaction tx(db);
    InsertCommon(db);
    Sql::Prepared dept("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES (?,?,?,?,?,?)", db);
    Sql::Prepared link("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期, 终止日期) VALUES (?,?,?,?)", db);
    // A tree of the requested depth: level sizes grow geometrically to the total.
    const int n = size.departments;
    QStringList codes;
    codes.reserve(n);
    QList<int> levelStart{0};
    int perParent = 1;
    {
        // branching factor b with 1 + b + b^2 + ... >= n over `levels` levels
        double b = 2;
        while (true) {
            double total = 0, p = 1;
            for (int l = 0; l < size.levels; ++l) { total += p; p *= b; }
            if (total >= n) break;
            b += 0.25;
        }
        perParent = int(b + 0.999);
    }
    QList<int> parentOf;
    for (int i = 0; i < n; ++i) {
        codes << QStringLiteral("D%1").arg(i + 1, 6, 10, QChar('0'));
        // Heap-like layout: with perParent 10, departments 1–10 hang under 0 and 11–20 under 1.
        // Rounding up can make the tree shallower than size.levels.
        parentOf << (i == 0 ? -1 : (i - 1) / perParent);
    }
    const QDate start(2015, 1, 1);
    for (int i = 0; i < n; ++i) {
        // The root gets category 01 and all others 02; the display position counts down from n.
        dept.Run({codes[i], QStringLiteral("部门%1").arg(i + 1), i == 0 ? "01" : "02", i + 1, n - i, Sql::NullText()});
        if (parentOf[i] >= 0) {
            link.Run({codes[i], codes[parentOf[i]], D(start), Sql::NullText()});
            // Every tenth department whose parent is not the root also gets an ended link to the
            // department before its parent, from 2012-01-01 to 2014-12-31.
            if (i % 10 == 0 && parentOf[i] > 0)  // an older, ended link under another superior
                link.Run({codes[i], codes[parentOf[i] - 1], D(start.addYears(-3)), D(start.addDays(-1))});
        }
    }
    Sql::Prepared pos("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期, 非本部门制单) VALUES (?,?,?,?,?,?,?,?)", db);
    Sql::Prepared emp("INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 岗位编号, 离职日期) VALUES (?,?,?,?,?)", db);
    Sql::Prepared asg("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES (?,?,?,?,?)", db);
    for (int p = 0; p < size.positions; ++p) {
        const QString code = QStringLiteral("P%1").arg(p + 1, 7, 10, QChar('0'));
        // Only the first size.employees posts get a holder; the later posts are stored with a null
        // 工号.
        const QString holder = p < size.employees ? QStringLiteral("E%1").arg(p + 1, 7, 10, QChar('0')) : QString();
        // Posts go to departments round-robin by p % n, and position categories cycle through
        // 01–06.
        pos.Run({code, QStringLiteral("岗位%1").arg(p + 1), codes[p % n], QStringLiteral("0%1").arg(p % 6 + 1),
                 holder.isEmpty() ? Sql::NullText() : QVariant(holder), D(start), Sql::NullText(), 0});
        if (!holder.isEmpty()) {
            emp.Run({holder, Name(rng), "123456", code, Sql::NullText()});
            asg.Run({holder, code, true, D(start), Sql::NullText()});
        }
    }
    // Commits the whole bulk population at once.
    tx.Commit();
}
}
