// SPDX-License-Identifier: MIT
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QWindow>

#include "ui/board_canvas.h"
#include "ui/click_label.h"
#include "ui/private_label.h"

namespace {

bool IsPrivate(const QObject* object) {
    return qobject_cast<const PrivateLabel*>(object) != nullptr;
}

// A plain container whose private labels are left out of its children.
class ContainerAccessible : public QAccessibleWidget {
  public:
    explicit ContainerAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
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
    // The children QAccessibleWidget lists, in the same order, without the private ones.
    QList<QWidget*> Children() const {
        QList<QWidget*> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            auto* widget = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
            if (widget && !IsPrivate(widget))
                children.append(widget);
        }
        return children;
    }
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

// The board as a read-only text: named "Phrase", its text and description the state in words,
// and after its widgets (the score line) one more child, the gallows figure.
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
                return QStringLiteral("Phrase");
            case QAccessible::Description:
                return Words();
            default:
                return QAccessibleWidget::text(type);
        }
    }

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(Board()->FigureStandIn());
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && child->object() == Board()->FigureStandIn())
            return QAccessibleWidget::childCount();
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
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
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

// The gallows figure drawn on the board, as a picture with a text alternative.
class FigureAccessible : public QAccessibleObject, public QAccessibleImageInterface {
  public:
    explicit FigureAccessible(QObject* standIn) : QAccessibleObject(standIn) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }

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

  private:
    const BoardCanvas* Board() const {
        return qobject_cast<const BoardCanvas*>(object()->parent());
    }
};

// A letter of the strip as a push button named by its letter; "press" guesses it as a click
// would, and does nothing while the letter is disabled.
class LetterAccessible : public QAccessibleWidget {
  public:
    explicit LetterAccessible(ClickLabel* letter)
        : QAccessibleWidget(letter, QAccessible::Button) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name)
            return Letter()->text();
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

QAccessibleInterface* ScaffleInterfaces(const QString& className, QObject* object) {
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
    if (className == QLatin1String("QObject") && qobject_cast<BoardCanvas*>(object->parent()) &&
        static_cast<BoardCanvas*>(object->parent())->FigureStandIn() == object)
        return new FigureAccessible(object);
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    QAccessible::installFactory(ScaffleInterfaces);
}
