// SPDX-License-Identifier: MIT
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QFocusFrame>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QWindow>

#include "ui/board_canvas.h"
#include "ui/click_label.h"
#include "ui/private_label.h"

namespace {

// Whether a piece of the kind type starts at position i of text. Found by looking at the
// characters around i alone, so every request is answered in one pass over the text.
bool StartsPiece(const QString& text, qsizetype i, QAccessible::TextBoundaryType type) {
    if (i <= 0 || i >= text.size())
        return true;
    switch (type) {
        case QAccessible::CharBoundary:
            return !text.at(i).isLowSurrogate();
        case QAccessible::WordBoundary:
            return !text.at(i).isSpace() && text.at(i - 1).isSpace();
        case QAccessible::SentenceBoundary: {
            if (text.at(i).isSpace() || !text.at(i - 1).isSpace())
                return false;
            qsizetype end = i - 1;
            while (end > 0 && text.at(end).isSpace())
                --end;
            const QChar mark = text.at(end);
            return mark == u'.' || mark == u'!' || mark == u'?';
        }
        case QAccessible::ParagraphBoundary:
        case QAccessible::LineBoundary:
            return text.at(i - 1) == u'\n';
        case QAccessible::NoBoundary:
            return false;
    }
    return false;
}

// The piece of the kind type around offset: [*start, *end). An offset at the end of the text
// stands in the last piece; one outside the text has none (-1, -1).
QString PieceAt(const QString& text, int offset, QAccessible::TextBoundaryType type, int* start,
                int* end) {
    const auto length = static_cast<int>(text.size());
    *start = -1;
    *end = -1;
    if (offset < 0 || offset > length)
        return QString();
    if (length == 0 || (offset == length && type == QAccessible::CharBoundary)) {
        *start = *end = offset;
        return QString();
    }
    const int at = offset == length ? length - 1 : offset;
    qsizetype first = at;
    while (!StartsPiece(text, first, type))
        --first;
    qsizetype last = at + 1;
    while (!StartsPiece(text, last, type))
        ++last;
    *start = static_cast<int>(first);
    *end = static_cast<int>(last);
    return text.mid(first, last - first);
}

QString PieceBefore(const QString& text, int offset, QAccessible::TextBoundaryType type, int* start,
                    int* end) {
    PieceAt(text, offset, type, start, end);
    if (*start <= 0) {
        *start = *end = -1;
        return QString();
    }
    return PieceAt(text, *start - 1, type, start, end);
}

QString PieceAfter(const QString& text, int offset, QAccessible::TextBoundaryType type, int* start,
                   int* end) {
    PieceAt(text, offset, type, start, end);
    if (*end < 0 || *end >= text.size()) {
        *start = *end = -1;
        return QString();
    }
    return PieceAt(text, *end, type, start, end);
}

bool IsPrivate(const QObject* object) {
    return qobject_cast<const PrivateLabel*>(object) != nullptr;
}

// A plain container whose private labels are left out of its children. The list is built once
// for each change of the widget's children, so a walk through them all stays linear.
class ContainerAccessible : public QAccessibleWidget {
  public:
    explicit ContainerAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*>& children = Children();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object())
            return -1;
        return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

  private:
    // The children QAccessibleWidget lists (the widget's own child widgets that are no windows
    // or menus), in the same order, without the private ones.
    const QList<QWidget*>& Children() const {
        const QObjectList& objects = widget()->children();
        // Any change to the widget's children detaches its list from the copy kept here.
        if (built_ && objects.isSharedWith(builtFrom_))
            return children_;
        children_.clear();
        for (QObject* object : objects) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !qobject_cast<QMenu*>(child) &&
                !qobject_cast<QFocusFrame*>(child) && !IsPrivate(child))
                children_.append(child);
        }
        builtFrom_ = objects;
        built_ = true;
        return children_;
    }

    mutable QObjectList builtFrom_;
    mutable QList<QWidget*> children_;
    mutable bool built_ = false;
};

// Nothing of a private label reaches assistive technology, even when asked for it directly.
class PrivateLabelAccessible : public QAccessibleWidget {
  public:
    explicit PrivateLabelAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
};

// The board as a read-only text that takes the focus: its text the state in words, named
// "Phrase. " and those words, so that "where am I" and flat review read them; after its
// widgets (the score line) two more children, the gallows figure and the notification that
// tells what just happened.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit BoardAccessible(BoardCanvas* board)
        : QAccessibleWidget(board, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        switch (type) {
            case QAccessible::Name:
                return QStringLiteral("Phrase. ") + Words();
            case QAccessible::Description:
                // A screen reader speaks a change of the focused object's description: the
                // notification tells the news instead, once.
                return QString();
            default:
                return QAccessibleWidget::text(type);
        }
    }

    int childCount() const override { return QAccessibleWidget::childCount() + 2; }

    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index == widgets)
            return QAccessible::queryAccessibleInterface(Board()->FigureStandIn());
        if (index == widgets + 1)
            return QAccessible::queryAccessibleInterface(Board()->NewsLineStandIn());
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && child->object() == Board()->FigureStandIn())
            return QAccessibleWidget::childCount();
        if (child && child->object() == Board()->NewsLineStandIn())
            return QAccessibleWidget::childCount() + 1;
        return QAccessibleWidget::indexOfChild(child);
    }

    // QAccessibleTextInterface: the words, with no caret and no selection.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString words = Words();
        if (endOffset < 0 || endOffset > words.size())
            endOffset = static_cast<int>(words.size());
        if (startOffset < 0 || startOffset >= endOffset)
            return QString();
        return words.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Words().size()); }
    // The words stand for the whole board: every character lies on it, so flat review finds
    // them where the board is.
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount())
            return QRect();
        return rect();
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    // Qt's own answers loop for ever at some offsets (the sentence at the end of the text).
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        return PieceBefore(Words(), offset, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        return PieceAfter(Words(), offset, type, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        return PieceAt(Words(), offset, type, startOffset, endOffset);
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

  private:
    BoardCanvas* Board() const { return static_cast<BoardCanvas*>(widget()); }
    QString Words() const { return Board()->SpokenWords(); }
};

// An object drawn nowhere that stands on the board: a stand-in QObject whose parent is the board
// or one of its stand-ins.
class StandInAccessible : public QAccessibleObject {
  public:
    explicit StandInAccessible(QObject* standIn) : QAccessibleObject(standIn) {}

    QWindow* window() const override {
        const BoardCanvas* board = Board();
        return board ? board->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::State state() const override {
        QAccessible::State state;
        const BoardCanvas* board = Board();
        state.invisible = !board || !board->isVisible();
        return state;
    }
    // No place of its own: flat review, which reads what is on the screen, passes it by.
    QRect rect() const override { return QRect(); }

  protected:
    const BoardCanvas* Board() const {
        for (QObject* up = object()->parent(); up; up = up->parent()) {
            if (auto* board = qobject_cast<const BoardCanvas*>(up))
                return board;
        }
        return nullptr;
    }
};

// The gallows figure drawn on the board, as a picture with a text alternative.
class FigureAccessible : public StandInAccessible, public QAccessibleImageInterface {
  public:
    using StandInAccessible::StandInAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return StandInAccessible::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name)
            return QStringLiteral("Gallows");
        if (type == QAccessible::Description)
            return Board() ? Board()->FigureWords() : QString();
        return QString();
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State state;
        const BoardCanvas* board = Board();
        state.invisible = !board || !board->isVisible() || board->GallowsRect().isEmpty();
        return state;
    }
    QRect rect() const override {
        const BoardCanvas* board = Board();
        if (!board || board->GallowsRect().isEmpty())
            return QRect();
        const QRect area = board->GallowsRect();
        return QRect(board->mapToGlobal(area.topLeft()), area.size());
    }

    // QAccessibleImageInterface
    QString imageDescription() const override { return text(QAccessible::Description); }
    QSize imageSize() const override { return rect().size(); }
    QPoint imagePosition() const override { return rect().topLeft(); }
};

// The board's status line, which holds the notification.
class NewsLineAccessible : public StandInAccessible {
  public:
    using StandInAccessible::StandInAccessible;

    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    int childCount() const override { return Board() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index != 0 || !Board())
            return nullptr;
        return QAccessible::queryAccessibleInterface(Board()->AnnouncerStandIn());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && Board() && child->object() == Board()->AnnouncerStandIn() ? 0 : -1;
    }
};

// The notification: its name is the latest news. Each announcement shows it again, and a
// screen reader speaks a notification that is shown, wherever the focus is.
class AnnouncerAccessible : public StandInAccessible {
  public:
    using StandInAccessible::StandInAccessible;

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && Board())
            return Board()->Announcement();
        return QString();
    }
};

// A letter of the strip as a push button named by its letter; "press" guesses it as a click
// would, and does nothing while the letter is disabled.
class LetterAccessible : public QAccessibleWidget {
  public:
    explicit LetterAccessible(ClickLabel* letter)
        : QAccessibleWidget(letter, QAccessible::Button) {}

    // The name the window gives a guessed letter, else the letter itself.
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name)
            return Letter()->accessibleName().isEmpty() ? Letter()->text()
                                                        : Letter()->accessibleName();
        return QAccessibleWidget::text(type);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Queued, so the call returns to the screen reader at once even when the guess opens a
    // modal box (a solved puzzle).
    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            QMetaObject::invokeMethod(Letter(), &ClickLabel::Click, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& actionName) const override {
        if (actionName == pressAction())
            return {Letter()->text()};
        return {};
    }

  private:
    ClickLabel* Letter() const { return static_cast<ClickLabel*>(widget()); }
};

// A menu item with a check mark (Sounds), read as checked or not checked: Qt's own menu item
// tells a mark that is set and says nothing when it is cleared (the bus it speaks through
// carries no "checkable" from it), so the name says "not checked" then. It stays a menu item,
// which its menu counts among its children.
class CheckItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    CheckItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    bool isValid() const override { return action_ && menu_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return menu_ ? QAccessible::queryAccessibleInterface(menu_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text type) const override {
        if (!action_)
            return QString();
        if (type == QAccessible::Name) {
            QString name = action_->text();
            name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            return action_->isChecked() ? name : name + QStringLiteral(" not checked");
        }
        if (type == QAccessible::Accelerator)
            return action_->shortcut().toString(QKeySequence::NativeText);
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!menu_ || !action_ || !menu_->isVisible())
            return QRect();
        const QRect area = menu_->actionGeometry(action_);
        return QRect(menu_->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!action_ || !menu_)
            return state;
        state.checkable = true;
        state.checked = action_->isChecked();
        state.focusable = true;
        state.disabled = !action_->isEnabled();
        state.invisible = !action_->isVisible();
        state.offscreen = !menu_->isVisible();
        if (menu_->isVisible() && menu_->activeAction() == action_) {
            state.focused = true;
            state.hotTracked = true;
        }
        return state;
    }

    // QAccessibleActionInterface
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& actionName) override {
        if (action_ && actionName == toggleAction())
            QMetaObject::invokeMethod(
                action_, [action = action_] { action->activate(QAction::Trigger); },
                Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& actionName) const override {
        if (!action_ || actionName != toggleAction() || action_->shortcut().isEmpty())
            return {};
        return {action_->shortcut().toString(QKeySequence::NativeText)};
    }

  private:
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

QAccessibleInterface* ScaffleInterfaces(const QString& className, QObject* object) {
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        if (!action->isCheckable())
            return nullptr;
        for (QObject* place : action->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(place))
                return new CheckItemAccessible(action, menu);
        }
        return nullptr;
    }
    if (className == QLatin1String("BoardCanvas"))
        return new BoardAccessible(static_cast<BoardCanvas*>(object));
    // Only the letter strip's labels are letters; the About picture is a ClickLabel too.
    if (className == QLatin1String("ClickLabel") &&
        object->objectName().startsWith(QLatin1String("lblLetter")))
        return new LetterAccessible(static_cast<ClickLabel*>(object));
    if (className == QLatin1String("PrivateLabel"))
        return new PrivateLabelAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("QWidget"))
        return new ContainerAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("QObject")) {
        const auto* board = qobject_cast<BoardCanvas*>(object->parent());
        if (board && board->FigureStandIn() == object)
            return new FigureAccessible(object);
        if (board && board->NewsLineStandIn() == object)
            return new NewsLineAccessible(object);
        if (!board && object->parent()) {
            board = qobject_cast<BoardCanvas*>(object->parent()->parent());
            if (board && board->AnnouncerStandIn() == object)
                return new AnnouncerAccessible(object);
        }
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    QAccessible::installFactory(ScaffleInterfaces);
}
