// What went over the line in this session: every frame sent and every chunk received, with
// its time and a one-line meaning. Bounded: the oldest entries go first.
#pragma once
#include <QByteArray>
#include <QStringList>
#include <QTime>
#include <deque>

struct TrafficEntry {
    QTime time;
    bool sent = false;
    QByteArray bytes;
    QString note; // what the program made of the line, instead of a frame
};

class TrafficLog
{
public:
    explicit TrafficLog(int capacity = 10000) : capacity_(capacity) {}

    void add(const QTime &time, bool sent, const QByteArray &bytes);
    void addNote(const QTime &time, const QString &note);
    const std::deque<TrafficEntry> &entries() const { return entries_; }
    // "14:03:22.125  sent      read request Basic   (padded to 40)  11 52"
    static QString line(const TrafficEntry &entry);
    // What a frame means, in one line.
    static QString meaning(bool sent, const QByteArray &bytes);
    QStringList lines() const;

private:
    int capacity_;
    std::deque<TrafficEntry> entries_;
};
