#pragma once

#include "MemoFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QFile>
#include <memory>
#include <vector>

namespace tovan::legacy {

struct ParadoxField {
    QString name;
    int type = 0; // the table's own type code
    int size = 0; // bytes in the row
    int offset = 0;
    int decimals = 0; // BCD
};

// One older table file (.DB) opened through pxlib for reading, its memo file beside it read by
// MemoFile. Values come out as we store them: text as UTF-8 from the table's code page, dates
// yyyy-mm-dd, logicals 0/1, numbers, money and BCD as numbers, memos as text, pictures as bytes.
class ParadoxTable {
public:
    // Throws LegacyError naming the file when it is not a table pxlib can open.
    explicit ParadoxTable(const QString& path);
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable&) = delete;
    ParadoxTable& operator=(const ParadoxTable&) = delete;

    const QList<ParadoxField>& fields() const { return m_fields; }
    int rowCount() const { return m_rows; }
    int codePage() const { return m_codePage; }
    // Row n (from 0) in field order; a damaged row throws LegacyError naming the file and row.
    // Rows are read a block at a time, so reading them in order costs one read per block.
    QVariantList row(int n);

private:
    // A data block of the table: where its first row starts in the file, which row that is, and
    // how many rows it holds.
    struct Block {
        qint64 offset = 0;
        int firstRow = 0;
        int rows = 0;
    };
    void readBlocks();
    const char* recordAt(int n);
    QVariant value(const ParadoxField& field, char* data, int row);
    QString text(const QByteArray& bytes) const;
    [[noreturn]] void damaged(int row, const QString& what) const;

    QString m_path;
    struct Doc;
    std::unique_ptr<Doc> m_doc;
    QList<ParadoxField> m_fields;
    int m_rows = 0;
    int m_recordSize = 0;
    int m_codePage = 1252;
    MemoFile m_memo;
    QByteArray m_record;
    std::vector<Block> m_blocks;
    QFile m_file;
    int m_loaded = -1; // the block in m_blockBytes
    QByteArray m_blockBytes;
};

} // namespace tovan::legacy
