/*
 * Holds a tree of text entries as a Qt item model and reads and writes it as an indented
 * Windows-1251 text file. Entries live in one flat array whose element 0 is the invisible root; an
 * entry's position there is its id, and model indexes carry that id. Child lists are runs inside a
 * second shared array, and texts are byte ranges in a third, already in the file's code page. Text
 * from a UTF-8 file that this code page lacks is kept in a side map and blocks saving until it is
 * changed or removed. Loading replaces everything within one model reset; saving walks the tree in
 * file order and checks the bytes before they are written.
 */
#include "catalogue.h"

#include "base/atomicfile.h"
#include "base/codepage.h"
#include "base/error.h"
#include "base/readfile.h"
#include "catalogue/core/filestxtcore.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <bit>
#include <string_view>

namespace quenlo {

namespace {

// A parent's children sit in a run of a power-of-two length, so adding one moves the run only
// when it is full, and the length need not be stored.
std::uint32_t childCapacity(std::uint32_t count)
{
    // Counts 3 and 4 both give 4, and 5 gives 8, so a run is full exactly when the count equals
    // its own capacity.
    return count == 0 ? 0 : std::bit_ceil(count);
}

// Called before the model is touched, so a refused text leaves the tree as it was.
void refuseUnstorable(const QString &text)
{
    if (!Catalogue::canStore(text))
        throw RuntimeError(unstorableEntryText());
}

// An upper bound of the lines of a file, so the arrays are sized once: every line but the last
// ends at a CR or an LF. Counting both is twice the lines of a CR LF file, but reserved pages
// that are never written cost no memory.
size_t lineBound(QByteArrayView bytes)
{
    // The 1 covers a last line without a line end: "a\r\nb" gives 1 + 1 + 1 = 3 for its two lines.
    return size_t(std::count(bytes.begin(), bytes.end(), '\n') + std::count(bytes.begin(), bytes.end(), '\r')) + 1;
}

} // namespace

QString unstorableEntryText()
{
    return QStringLiteral("Текст элемента каталога содержит символы, которые нельзя сохранить в Files.txt.");
}

QString unstorableEntriesText(const QStringList &texts)
{
    // Keeps the message short: of 7 texts, five are quoted and the last line counts the other 2.
    constexpr qsizetype kNamed = 5;
    QStringList named;
    for (const QString &text : texts.first(std::min(texts.size(), kNamed)))
        named.append(QStringLiteral("«%1»").arg(text));
    if (texts.size() > kNamed)
        named.append(QStringLiteral("и ещё %1").arg(texts.size() - kNamed));
    return QStringLiteral("Эти элементы каталога содержат символы, которых нет в кодировке Windows-1251, в которой "
                          "записывается Files.txt:\n%1\n\nИзмените их текст или удалите их, затем запишите каталог "
                          "снова.")
        .arg(named.join(u'\n'));
}

QString markAtStartText(const QString &firstEntry)
{
    return QStringLiteral("Первый элемент каталога «%1» начинается с тех же байтов, что и метка файла в кодировке "
                          "UTF-8 или UTF-16, и Files.txt прочитался бы неверно. Измените начало его текста.")
        .arg(firstEntry);
}

QString readsAsUtf8Text()
{
    return QStringLiteral("Записанный в кодировке Windows-1251, этот каталог читался бы как текст UTF-8 и вернулся "
                          "бы искажённым: в нём нет русских слов, только отдельные заглавные буквы рядом со знаками "
                          "вроде «Ё», «№» или «». Добавьте слово в текст одного из элементов.");
}

QString catalogueTooLargeText(const QString &path)
{
    return QStringLiteral("Файл «%1» не прочитан: он больше %2 МБ, а такого большого каталога программ не бывает.")
        .arg(path)
        .arg(filestxt::core::kLargestFile >> 20);
}

bool Catalogue::canStore(const QString &text)
{
    // A line break would split the entry in two when the file is read back, a NUL end the file.
    for (const QChar c : text)
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return false;
    return cp1251::canEncode(text);
}

// The root entry exists from the start, so looking up the parent of a top-level entry needs no
// special case.
Catalogue::Catalogue(QObject *parent)
    : QAbstractItemModel(parent)
    , m_entries(1)
{}

Catalogue::~Catalogue() = default;

// An invalid index stands for the root, as Qt's models have it; indexOf() does the reverse.
Catalogue::Id Catalogue::idOf(const QModelIndex &index) const
{
    Q_ASSERT(!index.isValid() || index.model() == this);
    return index.isValid() ? Id(index.internalId()) : kRoot;
}

QModelIndex Catalogue::indexOf(Id id) const
{
    return id == kRoot ? QModelIndex() : createIndex(int(m_entries[id].row), 0, quintptr(id));
}

// The 64-bit offset is split into two 32-bit halves: 2^32 + 5 is stored as high 1 and low 5.
void Catalogue::placeText(Entry &entry, std::uint64_t offset, size_t size)
{
    entry.textLow = std::uint32_t(offset);
    entry.textHigh = std::uint32_t(offset >> 32);
    entry.textSize = std::uint32_t(size);
}

// The view points into the shared arena and dangles once m_texts grows, so it must not be kept
// across storeText().
QByteArrayView Catalogue::bytesOf(Id id) const
{
    const Entry &entry = m_entries[id];
    if (entry.textSize == 0) // the arena may not exist yet
        return {};
    return QByteArrayView(m_texts.data() + textOffset(entry), qsizetype(entry.textSize));
}

QString Catalogue::textOf(Id id) const
{
    // An unstorable entry has no bytes in the arena, so the map must be asked first; otherwise its
    // text would appear empty.
    if (!m_unstorable.empty())
        if (const auto found = m_unstorable.find(id); found != m_unstorable.end())
            return found->second;
    return cp1251::decode(bytesOf(id));
}

void Catalogue::storeText(Id id, const QString &text)
{
    // A replaced text's old bytes stay unused in the arena until the catalogue is cleared or loaded.
    const size_t offset = m_texts.size();
    // Windows-1251 takes one byte per character, so the QString's length is also the number of
    // bytes needed.
    m_texts.resize(offset + size_t(text.size()));
    if (!text.isEmpty() && !cp1251::encodeInto(text, m_texts.data() + offset)) {
        m_texts.resize(offset);
        throw RuntimeError(unstorableEntryText()); // canStore() is asked first
    }
    placeText(m_entries[id], offset, size_t(text.size()));
    // Without this, textOf() would keep returning the old unstorable text, and saving would stay
    // blocked after the user corrected it.
    m_unstorable.erase(id);
}

// Counts `top` itself as well as everything below it, so a leaf gives 1.
int Catalogue::subtreeSize(Id top) const
{
    if (m_entries[top].childCount == 0)
        return 1;
    // Loops instead of recursion: a file can nest entries thousands of levels deep.
    int count = 0;
    std::vector<Id> pending{top};
    while (!pending.empty()) {
        const Entry &entry = m_entries[pending.back()];
        pending.pop_back();
        ++count;
        for (std::uint32_t row = 0; row < entry.childCount; ++row)
            pending.push_back(m_children[entry.childStart + row]);
    }
    return count;
}

// The new entry takes the next free id at the end of m_entries, whatever its row. Ids of removed
// entries are not reused before a reset, so an id in m_unstorable cannot come to mean another
// entry. `row` must lie between 0 and the parent's child count.
QModelIndex Catalogue::insert(Id parent, int row, const QString &text)
{
    refuseUnstorable(text);
    // Everything that may fail to allocate happens before the views are told.
    const Id id = Id(m_entries.size());
    m_entries.emplace_back();
    m_entries[id].parent = parent;
    storeText(id, text);
    const std::uint32_t count = m_entries[parent].childCount;
    // With 4 children the run is full: a run of 8 is added at the end, the 4 ids are copied and
    // the old run is left unused. After removals a run may be longer than its count suggests,
    // which costs an early move but no overflow.
    if (count == childCapacity(count)) {
        const size_t start = m_children.size();
        m_children.resize(start + childCapacity(count + 1));
        std::copy_n(m_children.begin() + m_entries[parent].childStart, count, m_children.begin() + start);
        m_entries[parent].childStart = std::uint32_t(start);
    }

    beginInsertRows(indexOf(parent), row, row);
    // Taken only now, because the emplace_back() above may have moved the entries.
    Entry &up = m_entries[parent];
    Id *children = m_children.data() + up.childStart;
    // Copied from the back because source and target overlap. Inserting at row 1 of a, b, c moves
    // c and then b one place on, freeing slot 1.
    std::copy_backward(children + row, children + count, children + count + 1);
    children[row] = id;
    ++up.childCount;
    // `count` is the number before the insertion, so the last child now sits at row `count` and
    // the loop includes it.
    for (std::uint32_t r = std::uint32_t(row); r <= count; ++r)
        m_entries[children[r]].row = r;
    ++m_count;
    endInsertRows();
    return indexOf(id);
}

QModelIndex Catalogue::addFirst(const QString &text)
{
    return insert(kRoot, 0, text);
}

QModelIndex Catalogue::addChild(const QModelIndex &parent, const QString &text)
{
    const Id id = idOf(parent);
    return insert(id, int(m_entries[id].childCount), text);
}

// Unlinks the entry from its parent's run, which takes its whole subtree out of reach. The
// entries, their texts and any unstorable text stay in memory until the next reset, which is why
// unstorableTexts() walks the tree instead of the map.
void Catalogue::remove(const QModelIndex &entry)
{
    if (!entry.isValid())
        return;
    const Id id = idOf(entry);
    const Id parent = m_entries[id].parent;
    const std::uint32_t row = m_entries[id].row;
    beginRemoveRows(indexOf(parent), int(row), int(row));
    m_count -= subtreeSize(id);
    Entry &up = m_entries[parent];
    Id *children = m_children.data() + up.childStart;
    std::copy(children + row + 1, children + up.childCount, children + row);
    --up.childCount;
    // Later siblings moved up by one; their stored rows must follow, as indexOf() builds indexes
    // from them.
    for (std::uint32_t r = row; r < up.childCount; ++r)
        m_entries[children[r]].row = r;
    endRemoveRows();
}

// Does not notify the views itself: callers wrap it in beginResetModel() and endResetModel(). One
// entry, the root, remains.
void Catalogue::reset()
{
    // Swapped out, not cleared, so a big catalogue gives its memory back.
    std::vector<Entry>(1).swap(m_entries);
    std::vector<Id>().swap(m_children);
    std::vector<char>().swap(m_texts);
    m_unstorable.clear();
    m_count = 0;
}

void Catalogue::clear()
{
    beginResetModel();
    reset();
    endResetModel();
}

int Catalogue::absoluteIndex(const QModelIndex &entry) const
{
    if (!entry.isValid())
        return -1;
    // Everything before an entry: its ancestors, and the earlier siblings of it and of each
    // ancestor with their subtrees.
    int position = 0;
    // With top-level entries A and B, where A has children A1 and A2, B is at 3, the size of A's
    // subtree. A2 is at 2: one for A1 and one for its ancestor A.
    for (Id id = idOf(entry); id != kRoot; id = m_entries[id].parent) {
        const Id parent = m_entries[id].parent;
        for (std::uint32_t row = 0; row < m_entries[id].row; ++row)
            position += subtreeSize(childAt(parent, row));
        if (parent != kRoot)
            ++position;
    }
    return position;
}

// The inverse of absoluteIndex(): whole subtrees are skipped until the one holding the position is
// found, then the search goes down into it. For position 2 in a tree of A with children A1 and A2,
// A holds 3 entries, so 2 falls within it; minus A itself leaves 1, A1 uses that up, and A2 is the
// answer.
QModelIndex Catalogue::entryAt(int absoluteIndex) const
{
    if (absoluteIndex < 0 || absoluteIndex >= m_count)
        throw RuntimeError(QStringLiteral("Invalid index"));
    int remaining = absoluteIndex;
    Id parent = kRoot;
    for (;;) {
        Id next = kRoot;
        for (std::uint32_t row = 0; row < m_entries[parent].childCount; ++row) {
            const Id child = childAt(parent, row);
            const int size = subtreeSize(child);
            if (remaining < size) {
                next = child;
                break;
            }
            remaining -= size;
        }
        if (next == kRoot)
            throw RuntimeError(QStringLiteral("Invalid index"));
        if (remaining == 0)
            return indexOf(next);
        // The entry just entered takes one position before its children.
        --remaining;
        parent = next;
    }
}

QString Catalogue::text(const QModelIndex &entry) const
{
    return entry.isValid() ? textOf(idOf(entry)) : QString();
}

void Catalogue::setText(const QModelIndex &entry, const QString &text)
{
    if (!entry.isValid())
        return;
    // Throws on a text that cannot be stored, whereas setData(), the path item editors take,
    // returns false.
    refuseUnstorable(text);
    storeText(idOf(entry), text);
    emit dataChanged(entry, entry, {Qt::DisplayRole, Qt::EditRole});
}

// Visits each entry before its children, with depth 0 for the top level, which is the order of the
// lines in the file. An explicit stack keeps deep nesting off the call stack. `visit` must not
// change the tree.
template <typename Visit>
void Catalogue::forEachInFileOrder(Visit &&visit) const
{
    struct Step {
        Id id;
        int depth;
    };
    std::vector<Step> pending;
    auto pushChildren = [&](Id parent, int depth) {
        // Pushed last to first, so that the first child is popped first. The test before the
        // decrement keeps the unsigned counter from wrapping when there are no children.
        for (std::uint32_t row = m_entries[parent].childCount; row-- > 0;)
            pending.push_back({childAt(parent, row), depth});
    };
    pushChildren(kRoot, 0);
    while (!pending.empty()) {
        // Copied, not referenced, since pushing the children may move the stack's storage.
        const Step step = pending.back();
        pending.pop_back();
        visit(step.id, step.depth);
        pushChildren(step.id, step.depth + 1);
    }
}

filestxt::Lines Catalogue::lines() const
{
    filestxt::Lines lines;
    lines.reserve(size_t(m_count));
    forEachInFileOrder([&](Id id, int depth) { lines.push_back({depth, textOf(id)}); });
    return lines;
}

namespace {

void raiseSaveFailure(const WriteOutcome &outcome, const QString &path)
{
    switch (outcome.stage) {
    case WriteOutcome::Done:
        return;
    case WriteOutcome::Create:
        throw RuntimeError(cannotCreateText(path, outcome.error));
    case WriteOutcome::Write:
        throw RuntimeError(QCoreApplication::translate("IoError", "Cannot write file \"%1\". %2")
                               .arg(path, ioErrorText(outcome.error, path)));
    }
}

} // namespace

void Catalogue::save(const QString &path) const
{
    // fileBytes() finishes or throws before the replacement starts, so a catalogue that is refused
    // leaves the existing file alone.
    raiseSaveFailure(replaceFileInFolder(path, fileBytes()), path);
}

// The file is found through `folder` and `name`; `path` only serves the error messages.
void Catalogue::saveAt(int folder, const QByteArray &name, const QString &path) const
{
    raiseSaveFailure(replaceFileAt(folder, name, fileBytes()), path);
}

QStringList Catalogue::unstorableTexts() const
{
    QStringList texts;
    if (!m_unstorable.empty()) // removed entries stay in the map: only those still in the tree count
        forEachInFileOrder([&](Id id, int) {
            if (const auto found = m_unstorable.find(id); found != m_unstorable.end())
                texts.append(found->second);
        });
    return texts;
}

QByteArray Catalogue::fileBytes() const
{
    if (const QStringList unstorable = unstorableTexts(); !unstorable.isEmpty())
        throw RuntimeError(unstorableEntriesText(unstorable));
    // Written straight from the stored bytes: they are the file's code page already.
    qsizetype size = 0;
    // Measures first so the array is allocated once. The sum must match exactly what the second
    // walk writes, because nothing there checks `out` against the end.
    forEachInFileOrder(
        [&](Id id, int depth) { size += qsizetype(filestxt::core::lineSize(depth, m_entries[id].textSize)); });
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    forEachInFileOrder([&](Id id, int depth) {
        out = filestxt::core::writeIndent(out, depth);
        const QByteArrayView text = bytesOf(id);
        out = std::copy(text.begin(), text.end(), out);
        out = filestxt::core::writeLineEnd(out);
    });
    // What is written must read back as Windows-1251.
    const std::string_view written(bytes.data(), size_t(bytes.size()));
    // The bytes of a UTF-8 mark, EF BB BF, are the letters "п»ї" in Windows-1251, so a first entry
    // starting with them would be taken for a mark. The first line has no indent, hence that
    // entry's text is what begins the file.
    if (filestxt::core::startsWithMark(written))
        throw RuntimeError(markAtStartText(textOf(childAt(kRoot, 0))));
    if (filestxt::core::decodeText(written).encoding() != filestxt::Encoding::Cp1251)
        throw RuntimeError(readsAsUtf8Text());
    return bytes;
}

namespace {

// By the time this throws, the catalogue has already been replaced by the entries read before the
// error. read() and readBytes() return the same error in their result instead.
void raiseLevelError(const filestxt::Reading &reading)
{
    if (reading.levelError)
        throw RuntimeError(reading.levelError->message);
}

int readCatalogueFile(const QString &path, QByteArray &bytes)
{
    return readWholeFile(path, bytes, qint64(filestxt::core::kLargestFile));
}

} // namespace

void Catalogue::load(const QString &path)
{
    raiseLevelError(read(path));
}

filestxt::Reading Catalogue::read(const QString &path)
{
    QByteArray bytes;
    // A file that cannot be read throws before replaceBy() is reached, so the current entries
    // survive.
    if (const int err = readCatalogueFile(path, bytes))
        throw RuntimeError(err == EFBIG ? catalogueTooLargeText(path) : cannotOpenText(path, err));
    return replaceBy(bytes);
}

bool Catalogue::savedIn(const QString &path) const
{
    QByteArray bytes;
    // A missing file matches an empty catalogue, as there is nothing to save; another read failure
    // counts as not saved.
    if (const int err = readCatalogueFile(path, bytes))
        return err == ENOENT && m_count == 0;
    const filestxt::Parsed parsed = filestxt::parse(bytes);
    // Compares depths and texts, not bytes, so a file in another encoding with the same entries
    // still counts as saved.
    return !parsed.levelError && parsed.lines == lines();
}

void Catalogue::loadBytes(QByteArrayView bytes)
{
    raiseLevelError(replaceBy(bytes));
}

filestxt::Reading Catalogue::readBytes(QByteArrayView bytes)
{
    return replaceBy(bytes);
}

filestxt::Reading Catalogue::replaceBy(QByteArrayView bytes)
{
    // One reset for the whole file: views lay out once, not once per entry. The old entries go
    // first and the new ones are built as they are read, so two catalogues never coexist.
    const filestxt::core::DecodedText decoded =
        filestxt::core::decodeText(std::string_view(bytes.data(), size_t(bytes.size())));
    filestxt::Reading reading{decoded.encoding(), decoded.valid(), std::nullopt, {}};
    beginResetModel();
    // Should anything below throw, the catch block empties the catalogue first and this guard then
    // ends the reset, so views are not left in the middle of one.
    auto endReset = qScopeGuard([this] { endResetModel(); });
    reset();
    try {
        const size_t bound = lineBound(bytes);
        // One more than the line bound, for the root.
        m_entries.reserve(bound + 1);
        m_texts.reserve(size_t(bytes.size()));

        std::vector<Id> path; // the last entry placed at each depth
        const std::optional<filestxt::core::LevelError> error =
            filestxt::core::parse(decoded.text(), [&](int depth, std::string_view text) {
                // Relies on the parser reporting a depth at most one greater than the entry
                // before; a larger jump would read past the end of `path`. For depths 0, 1, 1, 0
                // the path holds ids 1, then 1 2, then 1 3, then 4.
                const Id parent = depth == 0 ? kRoot : path[size_t(depth) - 1];
                const Id id = Id(m_entries.size());
                Entry &entry = m_entries.emplace_back();
                const size_t at = m_texts.size();
                // Placed with size 0 for now: the real size is set once the bytes are known to be
                // storable, so an unstorable entry stays empty in the arena.
                placeText(entry, at, 0);
                entry.parent = parent;
                // The parent's count before the increment is this entry's row.
                entry.row = m_entries[parent].childCount++;
                if (decoded.isUtf8()) {
                    QString unicode = filestxt::fromUtf8(text);
                    m_texts.resize(at + size_t(unicode.size()));
                    if (cp1251::encodeInto(unicode, m_texts.data() + at)) {
                        entry.textSize = std::uint32_t(unicode.size());
                    } else {
                        // Takes back the space reserved for the failed encoding. The text goes
                        // both to the caller's report and to the map that textOf() consults.
                        m_texts.resize(at);
                        reading.unstorable.append(unicode);
                        m_unstorable.emplace(id, std::move(unicode));
                    }
                } else {
                    entry.textSize = std::uint32_t(text.size());
                    // A file not in UTF-8 is copied byte for byte, as its texts are already in the
                    // arena's code page.
                    m_texts.insert(m_texts.end(), text.begin(), text.end());
                }
                // Drops what was at this depth or deeper before the new entry takes its place.
                path.resize(size_t(depth));
                path.push_back(id);
            });
        if (error) {
            // The error's strings are in the encoding of the file, so they are decoded in the same
            // way as the entries.
            const auto decode = [&](const std::string &t) {
                return decoded.isUtf8() ? filestxt::fromUtf8(t)
                                        : cp1251::decode(QByteArrayView(t.data(), qsizetype(t.size())));
            };
            reading.levelError =
                filestxt::LevelError{qsizetype(error->level), decode(error->text), decode(error->message())};
        }

        // Each parent's run of children, laid out once the counts are known.
        size_t runs = 0;
        // Child counts 3, 0 and 5 need runs of 4, 0 and 8, which start at 0, 4 and 4 and total 12.
        for (Entry &entry : m_entries) {
            entry.childStart = std::uint32_t(runs);
            runs += childCapacity(entry.childCount);
        }
        m_children.resize(runs);
        // Starts at 1 because the root is nobody's child. Each entry's parent and row give its
        // slot directly, so no sorting is needed.
        for (Id id = 1; id < Id(m_entries.size()); ++id) {
            const Entry &entry = m_entries[id];
            m_children[m_entries[entry.parent].childStart + entry.row] = id;
        }
        m_count = int(m_entries.size()) - 1;
    } catch (...) {
        // The old entries are already gone, so a failure leaves an empty catalogue, not a
        // half-built one.
        reset();
        throw;
    }
    // Dismissed so that endResetModel() does not run a second time when the guard goes out of
    // scope.
    endReset.dismiss();
    endResetModel();
    return reading;
}

QModelIndex Catalogue::index(int row, int column, const QModelIndex &parent) const
{
    // Rejecting a negative row first is what makes the unsigned comparison below meaningful.
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const Id id = idOf(parent);
    if (std::uint32_t(row) >= m_entries[id].childCount)
        return {};
    return createIndex(row, 0, quintptr(childAt(id, std::uint32_t(row))));
}

QModelIndex Catalogue::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    // A top-level entry's parent is the root, for which indexOf() gives the invalid index Qt
    // expects.
    return indexOf(m_entries[idOf(child)].parent);
}

int Catalogue::rowCount(const QModelIndex &parent) const
{
    // The invalid index has column -1 and passes, giving the number of top-level entries.
    if (parent.column() > 0)
        return 0;
    return int(m_entries[idOf(parent)].childCount);
}

int Catalogue::columnCount(const QModelIndex &) const
{
    return 1;
}

bool Catalogue::hasChildren(const QModelIndex &parent) const
{
    return parent.column() <= 0 && m_entries[idOf(parent)].childCount != 0;
}

QVariant Catalogue::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::AccessibleDescriptionRole) {
        // A screen reader tells a program from its path and serial lines by the level.
        int level = 1;
        // Counts ancestors below the root, so a top-level entry is level 1 and its child level 2.
        for (Id up = m_entries[idOf(index)].parent; up != kRoot; up = m_entries[up].parent)
            ++level;
        return QStringLiteral("уровень %1").arg(level);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return textOf(idOf(index));
}

bool Catalogue::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // Refused by return value, with the old text kept, because an exception must not travel
    // through Qt's editing code.
    if (!canStore(text))
        return false;
    storeText(idOf(index), text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags Catalogue::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace quenlo
