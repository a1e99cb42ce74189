// The window's message boxes: the prompt, the standard error report and the plain box, with
// their titles, and what runs after each (the focus's return). A part that tells the user
// something, or runs a step whose error is reported, takes this rather than the window.
#pragma once
#include "window/app/errortext.h"
#include <QString>
#include <exception>
#include <functional>

class QWidget;

enum class MessageKind {
    Plain,       // text and OK
    Information, // the "prompt message" box
    Error,       // the standard error report
};

class Messages
{
public:
    // Shows a modal message box over parent; returns when the user has confirmed it.
    using Show = std::function<void(QWidget *parent, MessageKind kind, const QString &title, const QString &text)>;

    Messages(QWidget *parent, Show show) : parent_(parent), show_(std::move(show)) {}

    void show(MessageKind kind, const QString &text)
    {
        const QString title = kind == MessageKind::Information ? QStringLiteral("prompt message")
                              : kind == MessageKind::Error     ? QStringLiteral("Error")
                                                               : QStringLiteral("Ostrel QRDxx Controller System");
        show_(parent_, kind, title, text);
        if (after_)
            after_();
    }
    void prompt(const QString &text) { show(MessageKind::Information, text); }
    // Runs a step; an error it raises ends it and is shown as the standard error report.
    template <typename Fn> void guarded(Fn &&fn)
    {
        try {
            fn();
        } catch (const std::exception &e) {
            show(MessageKind::Error, errorText(e));
        }
    }
    // Runs after every message box (the window: the focus goes back where the action began).
    void setAfterMessage(std::function<void()> after) { after_ = std::move(after); }
    QWidget *parent() const { return parent_; }

private:
    QWidget *parent_;
    Show show_;
    std::function<void()> after_;
};

// A text of the window's additions in the current language, by its key.
using UiText = std::function<QString(const char *key)>;
