#pragma once
// The interface-file folders of an office: four folders (export, write-back, backup,
// manual export) written as the folder file "<office name>.Cfg", four lines in the
// suite's 8-bit code page (GB18030), each ended by CR LF. Nothing in the console reads
// the file back. No function here shows a box: outcomes are returned.
#include <QString>
#include <QStringList>

namespace InterfaceFolderData {

// The folder that holds the folder files: the console's per-user data folder unless a
// test set another one (SetFolderFileDir; "" restores the default).
QString FolderFileDir();
void SetFolderFileDir(const QString& dir);

// The row (0 to 2) whose folder equals the path chosen for row `row`, or -1. Rows 0
// to 2 must differ from one another; row 3 may name any folder. Exact comparison.
int ClashingRow(const QStringList& folders, int row, const QString& path);

// The first free name of a new folder in `parent`: 新建文件夹, 新建文件夹1, 新建文件夹2, …
QString NewFolderName(const QString& parent);

enum class WriteResult { Written, BadOfficeName, FileFailed, FolderFailed };
struct WriteOutcome {
    WriteResult result = WriteResult::Written;
    QString path;  // the file or folder that could not be written or created
};
// Writes the office's folder file (the four rows, in order) whole, then creates every
// row's folder that does not exist yet (one level). An empty row writes an empty line
// and creates nothing. An office name that is empty or holds "/", "\" or ".." is
// refused before anything is written.
WriteOutcome WriteFolderFile(const QString& officeName, const QStringList& folders);

}
