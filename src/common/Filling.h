#pragma once
// The screen's code fills boxes (shows a record, fills a list, puts a default in a box):
// while one is alive, what it writes into boxes that were not typed is what they show once
// it ends (see EditedRecord, where it is known as EditedRecord::Filling). Every handler
// connected through the frame (OnClick, OnEvent, Guard), a window's opening and every
// event that is not the user's input already run inside one; code that fills boxes from
// elsewhere makes its own (a tree making the children of a node as it opens). Fills nest;
// a window run modally meanwhile fills on its own.
class BoxesFilling {
public:
    // Joined: within a fill already under way, part of it (what it wrote is taken when
    // that one ends). Own: a fill of its own even then (a window opened from a handler:
    // what its opening wrote is what it shows before its first event).
    enum Frame { Joined, Own };
    explicit BoxesFilling(Frame frame = Joined);
    ~BoxesFilling();
    BoxesFilling(const BoxesFilling&) = delete;
    BoxesFilling& operator=(const BoxesFilling&) = delete;
};
