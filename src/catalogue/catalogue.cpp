#include "catalogue.h"

#include "base/atomicfile.h"
#include "base/codepage.h"
#include "base/error.h"
#include "base/readfile.h"

#include <QScopeGuard>

namespace quenlo {

struct Catalogue::Node {
    QString text;
    Node *parent = nullptr;
    int row = 0; // position among the parent's children, kept so parent() costs nothing
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = Catalogue::Node;

// Loops instead of recursion: a file can nest entries thousands of levels deep.
void destroy(std::vector<std::unique_ptr<Node>> nodes)
{
    while (!nodes.empty()) {
        std::unique_ptr<Node> node = std::move(nodes.back());
        nodes.pop_back();
        for (auto &child : node->children)
            nodes.push_back(std::move(child));
    }
}

int subtreeSize(const Node *top)
{
    if (top->children.empty())
        return 1;
    int count = 0;
    std::vector<const Node *> pending{top};
    while (!pending.empty()) {
        const Node *node = pending.back();
        pending.pop_back();
        ++count;
        for (const auto &child : node->children)
            pending.push_back(child.get());
    }
    return count;
}

void renumber(Node *parent, int from)
{
    for (int row = from, n = int(parent->children.size()); row < n; ++row)
        parent->children[row]->row = row;
}

void refuseUnstorable(const QString &text)
{
    if (!Catalogue::canStore(text))
        throw RuntimeError(unstorableEntryText());
}

} // namespace

QString unstorableEntryText()
{
    return QStringLiteral("Текст элемента каталога содержит символы, которые нельзя сохранить в Files.txt.");
}

bool Catalogue::canStore(const QString &text)
{
    // A line break would split the entry in two when the file is read back, a NUL end the file.
    for (const QChar c : text)
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return false;
    return cp1251::canEncode(text);
}

Catalogue::Catalogue(QObject *parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Node>())
{
}

Catalogue::~Catalogue()
{
    destroy(std::move(m_root->children));
}

Catalogue::Node *Catalogue::nodeOf(const QModelIndex &index) const
{
    Q_ASSERT(!index.isValid() || index.model() == this);
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

QModelIndex Catalogue::indexOf(const Node *node) const
{
    return node == m_root.get() ? QModelIndex() : createIndex(node->row, 0, node);
}

QModelIndex Catalogue::insert(Node *parent, int row, const QString &text)
{
    refuseUnstorable(text);
    auto node = std::make_unique<Node>();
    node->text = text;
    node->parent = parent;
    Node *added = node.get();
    beginInsertRows(indexOf(parent), row, row);
    parent->children.insert(parent->children.begin() + row, std::move(node));
    renumber(parent, row);
    ++m_count;
    endInsertRows();
    return indexOf(added);
}

QModelIndex Catalogue::addFirst(const QString &text)
{
    return insert(m_root.get(), 0, text);
}

QModelIndex Catalogue::addChild(const QModelIndex &parent, const QString &text)
{
    Node *node = nodeOf(parent);
    return insert(node, int(node->children.size()), text);
}

void Catalogue::remove(const QModelIndex &entry)
{
    if (!entry.isValid())
        return;
    Node *node = nodeOf(entry);
    Node *parent = node->parent;
    const int row = node->row;
    beginRemoveRows(indexOf(parent), row, row);
    m_count -= subtreeSize(node);
    std::vector<std::unique_ptr<Node>> removed;
    removed.push_back(std::move(parent->children[row]));
    parent->children.erase(parent->children.begin() + row);
    renumber(parent, row);
    destroy(std::move(removed));
    endRemoveRows();
}

void Catalogue::clear()
{
    beginResetModel();
    destroy(std::move(m_root->children));
    m_root->children.clear();
    m_count = 0;
    endResetModel();
}

int Catalogue::absoluteIndex(const QModelIndex &entry) const
{
    if (!entry.isValid())
        return -1;
    // Everything before an entry: its ancestors, and the earlier siblings of it and of each
    // ancestor with their subtrees.
    int position = 0;
    for (const Node *node = nodeOf(entry); node->parent; node = node->parent) {
        const Node *parent = node->parent;
        for (int row = 0; row < node->row; ++row)
            position += subtreeSize(parent->children[row].get());
        if (parent != m_root.get())
            ++position;
    }
    return position;
}

QModelIndex Catalogue::entryAt(int absoluteIndex) const
{
    if (absoluteIndex < 0 || absoluteIndex >= m_count)
        throw RuntimeError(QStringLiteral("Invalid index"));
    int remaining = absoluteIndex;
    const Node *parent = m_root.get();
    for (;;) {
        const Node *next = nullptr;
        for (const auto &child : parent->children) {
            const int size = subtreeSize(child.get());
            if (remaining < size) {
                next = child.get();
                break;
            }
            remaining -= size;
        }
        if (!next)
            throw RuntimeError(QStringLiteral("Invalid index"));
        if (remaining == 0)
            return indexOf(next);
        --remaining;
        parent = next;
    }
}

QString Catalogue::text(const QModelIndex &entry) const
{
    return entry.isValid() ? nodeOf(entry)->text : QString();
}

void Catalogue::setText(const QModelIndex &entry, const QString &text)
{
    if (!entry.isValid())
        return;
    refuseUnstorable(text);
    nodeOf(entry)->text = text;
    emit dataChanged(entry, entry, {Qt::DisplayRole, Qt::EditRole});
}

filestxt::Lines Catalogue::lines() const
{
    filestxt::Lines lines;
    lines.reserve(size_t(m_count));
    struct Step {
        const Node *node;
        int depth;
    };
    std::vector<Step> pending;
    for (auto it = m_root->children.rbegin(); it != m_root->children.rend(); ++it)
        pending.push_back({it->get(), 0});
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        lines.push_back({step.depth, step.node->text});
        const auto &children = step.node->children;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({it->get(), step.depth + 1});
    }
    return lines;
}

void Catalogue::save(const QString &path) const
{
    const std::optional<QByteArray> bytes = filestxt::format(lines());
    if (!bytes)
        throw RuntimeError(unstorableEntryText()); // texts are checked on the way in
    const WriteOutcome outcome = writeFileAtomically(path, *bytes);
    switch (outcome.stage) {
    case WriteOutcome::Done:
        return;
    case WriteOutcome::Create:
        throw RuntimeError(cannotCreateText(path, outcome.error));
    case WriteOutcome::Write:
        throw RuntimeError(QStringLiteral("Cannot write file \"%1\". %2")
                               .arg(path, ioErrorText(outcome.error, path)));
    }
}

void Catalogue::load(const QString &path)
{
    QByteArray bytes;
    if (const int err = readWholeFile(path, bytes))
        throw RuntimeError(cannotOpenText(path, err));
    replaceBy(bytes);
}

void Catalogue::loadBytes(QByteArrayView bytes)
{
    replaceBy(bytes);
}

void Catalogue::replaceBy(QByteArrayView bytes)
{
    // One reset for the whole file: views lay out once, not once per entry. The old entries go
    // first and the new ones are built as they are read, so two catalogues never coexist.
    std::optional<filestxt::LevelError> levelError;
    {
        beginResetModel();
        auto endReset = qScopeGuard([this] { endResetModel(); });
        destroy(std::move(m_root->children));
        m_root->children.clear();
        m_count = 0;

        std::vector<Node *> path; // the last entry placed at each depth
        levelError = filestxt::parse(bytes, [&](int depth, QString &&text) {
            Node *parent = depth == 0 ? m_root.get() : path[size_t(depth) - 1];
            auto node = std::make_unique<Node>();
            node->text = std::move(text);
            node->parent = parent;
            node->row = int(parent->children.size());
            path.resize(size_t(depth));
            path.push_back(node.get());
            parent->children.push_back(std::move(node));
            ++m_count;
        });
    }
    if (levelError)
        throw RuntimeError(levelError->message());
}

QModelIndex Catalogue::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const Node *node = nodeOf(parent);
    if (row >= int(node->children.size()))
        return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex Catalogue::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    return indexOf(nodeOf(child)->parent);
}

int Catalogue::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int Catalogue::columnCount(const QModelIndex &) const
{
    return 1;
}

bool Catalogue::hasChildren(const QModelIndex &parent) const
{
    return parent.column() <= 0 && !nodeOf(parent)->children.empty();
}

QVariant Catalogue::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return nodeOf(index)->text;
}

bool Catalogue::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    if (!canStore(text))
        return false;
    nodeOf(index)->text = text;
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
