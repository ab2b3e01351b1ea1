#pragma once
// A control of a page (or of any widget) by its object name, as the page tests look it up:
// a missing control fails the test, naming it, and comes back null.
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace skmtest {

template <class W>
W* Child(const QObject* parent, const QString& name) {
    W* w = parent->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

template <class W>
W* Child(const QObject* parent, const char* name) {
    return Child<W>(parent, QString::fromLatin1(name));
}

template <class W>
W* Child(const QObject* parent, const std::string& name) {
    return Child<W>(parent, QString::fromStdString(name));
}

}  // namespace skmtest
