#pragma once

#include <QTabBar>
#include <QWidget>
#include <functional>

class QStackedWidget;
class QFrame;

namespace quenlo {

// A tab strip that asks before every change of the current tab and, when refused, keeps its tab
// selected without ever showing another one.
class GuardedTabBar : public QTabBar {
    Q_OBJECT
public:
    using Request = std::function<bool(int newIndex)>;
    explicit GuardedTabBar(QWidget *parent = nullptr);
    void setChangeRequest(Request request) { m_request = std::move(request); }
    bool requestIndex(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent *event) override;
#endif

private:
    Request m_request;
};

// The wizard's tabbed page container: one row of tabs above the pages, whose top-left corner lies
// at (4, 24). Every change of the page, the program's own included, asks the request first.
class PageContainer : public QWidget {
    Q_OBJECT
public:
    explicit PageContainer(QWidget *parent = nullptr);

    // The container takes the page; its controls are placed relative to the page.
    void addPage(QWidget *page, const QString &caption);
    int currentIndex() const;
    int count() const;
    QWidget *page(int index) const;
    // Returns whether the change was allowed.
    bool setCurrentIndex(int index);
    // TabChange(NewTab, AllowChange): AllowChange comes in true.
    void setChangeRequest(std::function<void(int newTab, bool &allowChange)> handler);
    GuardedTabBar *tabBar() const { return m_bar; }

signals:
    void currentChanged(int index);

private:
    GuardedTabBar *m_bar;
    QFrame *m_frame;
    QStackedWidget *m_stack;
};

} // namespace quenlo
