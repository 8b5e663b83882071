#pragma once

#include "filestxt.h"

#include <QAbstractItemModel>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quenlo {

// The catalogue: an ordered tree of text entries, shown by the tree control and stored in
// Files.txt. An entry is named by its QModelIndex (one column); an invalid index is "none".
// Texts hold no line break or NUL and fit Windows-1251, so the file reads back as written; only a
// file saved in another encoding can bring texts Windows-1251 lacks (unstorableTexts()).
class Catalogue : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit Catalogue(QObject *parent = nullptr);
    ~Catalogue() override;

    // A new entry before all top-level entries.
    QModelIndex addFirst(const QString &text);
    // A new last child of `parent`; with none, a new last top-level entry.
    QModelIndex addChild(const QModelIndex &parent, const QString &text);
    // Removes the entry with all its descendants.
    void remove(const QModelIndex &entry);
    void clear();

    int entryCount() const { return m_count; }
    // Position in the pre-order walk over the whole catalogue; -1 for none.
    int absoluteIndex(const QModelIndex &entry) const;
    // The entry at a pre-order position; raises "Invalid index" below 0 or from entryCount() on.
    QModelIndex entryAt(int absoluteIndex) const;

    QString text(const QModelIndex &entry) const;
    // addFirst, addChild and setText raise RuntimeError(unstorableEntryText()) for a text
    // that canStore() refuses.
    void setText(const QModelIndex &entry, const QString &text);

    // Whether Files.txt can hold the text as one entry: Windows-1251, no CR, LF or NUL.
    static bool canStore(const QString &text);

    // Files.txt. Both raise RuntimeError with the text the user sees:
    // save: "Cannot create file "%s". %s", or "Cannot write file "%s". %s" with the I/O error
    //       text ("Disk full") when writing fails after creation; the previous file then stays.
    // load: "Cannot open file "%s". %s" (the catalogue unchanged), or the level error (the
    //       catalogue keeps the entries read before it).
    // A link at the file's name is replaced, never written through.
    void save(const QString &path) const;
    // The same into the open folder `folder`, as `name`; `path` names it in messages.
    void saveAt(int folder, const QByteArray &name, const QString &path) const;
    void load(const QString &path);
    // load() that hands the level error back with the rest of what it found instead of raising it;
    // it still raises when the file cannot be opened, or is larger than any catalogue
    // ("Files.txt is too large").
    filestxt::Reading read(const QString &path);
    // Whether the file holds this catalogue, entry for entry (line ends and indenting aside).
    // A missing file holds an empty catalogue; an unreadable one holds none.
    bool savedIn(const QString &path) const;
    // Replaces the catalogue by what the bytes of a file hold; raises the level error.
    void loadBytes(QByteArrayView bytes);
    filestxt::Reading readBytes(QByteArrayView bytes);

    // Entries read from a file in UTF-8 or UTF-16 that Windows-1251 cannot hold, in file order.
    // They are shown as they are, but save() refuses to write them until they are changed or
    // removed.
    QStringList unstorableTexts() const;

    // The whole catalogue in pre-order, as the file holds it.
    filestxt::Lines lines() const;
    // The bytes save() writes. Raises, naming them, for entries Windows-1251 cannot hold, and
    // for a catalogue whose bytes would read back as Unicode: a first entry that begins like a
    // byte-order mark ("яю"), or bytes that are valid UTF-8 ("ИЁ").
    QByteArray fileBytes() const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Refuses (false) a text that canStore() refuses.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // Entries live in flat arrays and are named by their slot, so a catalogue of a million
    // programs costs tens of bytes per entry rather than a heap object, a QString and a vector.
    using Id = std::uint32_t;
    struct Entry {
        // Where the text starts in m_texts, in two halves, so that the entry needs no padding.
        std::uint32_t textLow = 0, textHigh = 0;
        std::uint32_t textSize = 0;
        Id parent = 0;
        std::uint32_t row = 0; // among the parent's children, so parent() costs nothing
        std::uint32_t childCount = 0;
        std::uint32_t childStart = 0; // into m_children, with room for childCapacity(childCount)
    };
    // A million programs are three million entries: every byte of one counts three megabytes.
    static_assert(sizeof(Entry) == 28);
    static constexpr Id kRoot = 0;

    static std::uint64_t textOffset(const Entry &entry) { return entry.textLow | std::uint64_t(entry.textHigh) << 32; }
    static void placeText(Entry &entry, std::uint64_t offset, size_t size);
    Id idOf(const QModelIndex &index) const;
    QModelIndex indexOf(Id id) const;
    Id childAt(Id parent, std::uint32_t row) const { return m_children[m_entries[parent].childStart + row]; }
    QByteArrayView bytesOf(Id id) const;
    QString textOf(Id id) const;
    // Calls visit(id, depth) for every entry in file order.
    template <typename Visit>
    void forEachInFileOrder(Visit &&visit) const;
    void storeText(Id id, const QString &text);
    int subtreeSize(Id top) const;
    QModelIndex insert(Id parent, int row, const QString &text);
    void reset();
    filestxt::Reading replaceBy(QByteArrayView bytes);

    std::vector<Entry> m_entries; // [kRoot] is the invisible root; removed entries stay unused
    std::vector<Id> m_children;   // each parent's children in order, in one run
    std::vector<char> m_texts;    // every text as its Windows-1251 bytes
    // The few texts Windows-1251 cannot hold, which only a file in another encoding brings.
    std::unordered_map<Id, QString> m_unstorable;
    int m_count = 0;
};

// What the tree says when an entry's text cannot be stored.
QString unstorableEntryText();
// What save() says when entries read from another encoding cannot be written.
QString unstorableEntriesText(const QStringList &texts);
// The first entry begins with the bytes of a byte-order mark ("яю"): it is not written.
QString markAtStartText(const QString &firstEntry);
// The catalogue's Windows-1251 bytes happen to be valid UTF-8 ("ИЁ"): it is not written.
QString readsAsUtf8Text();
// The catalogue file is larger than any catalogue: it is not read.
QString catalogueTooLargeText(const QString &path);

} // namespace quenlo
