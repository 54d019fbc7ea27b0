#pragma once
// An order the user saved (records moved up and down a list) over the order as stored now,
// so that another console's moves, additions and removals made meanwhile are not undone.
#include <QHash>
#include <QList>
#include <QSet>
#include <utility>

namespace Sql {

struct StoredOrder {
    bool changedMeanwhile = false;  // both moved, to different orders: nothing to store
    QList<qint64> order;            // every stored record, in the order to store
};

// `stored`: the records as stored now, in their order; `read`: as the window read them;
// `shown`: as the user left them. The records the user's list places (known to the
// window and stored still) take the places they hold as stored, in the user's order; the
// others keep their stored places: another's additions, and a record the window read
// that the user's list lacks (the user placed it nowhere, which is no move). When the
// user moved nothing, the stored order stays; when another moved the same records too,
// to a different order, nothing is stored.
inline StoredOrder OrderOverStored(const QList<qint64>& stored, const QList<qint64>& read, const QList<qint64>& shown) {
    StoredOrder out;
    const QSet<qint64> storedSet(stored.cbegin(), stored.cend());
    const QSet<qint64> readSet(read.cbegin(), read.cend());
    const QSet<qint64> shownSet(shown.cbegin(), shown.cend());
    // The records placed by the user, in the order of a list.
    const auto placed = [&](const QList<qint64>& ids) {
        QList<qint64> list;
        QSet<qint64> seen;
        for (qint64 id : ids)
            if (storedSet.contains(id) && readSet.contains(id) && shownSet.contains(id) && !seen.contains(id)) {
                list.append(id);
                seen.insert(id);
            }
        return list;
    };
    const QList<qint64> asRead = placed(read), asStored = placed(stored), asShown = placed(shown);
    const bool userMoved = asShown != asRead;
    if (userMoved && asStored != asRead && asShown != asStored) {
        out.changedMeanwhile = true;
        return out;
    }
    const QList<qint64>& fill = userMoved ? asShown : asStored;
    const QSet<qint64> placedSet(asShown.cbegin(), asShown.cend());
    qsizetype next = 0;
    out.order.reserve(stored.size());
    for (qint64 id : stored) out.order.append(placedSet.contains(id) ? fill[next++] : id);
    return out;
}

// A record moved one place up or down a list kept in order by a stored number, past the
// record the list shows next to it, over the order as stored now (each record's ID and
// stored number, in that order, another's additions and moves included).
struct PlaceMove {
    enum Outcome { Moved, Gone, NotNext } outcome = Moved;  // Gone: either record is no longer stored;
                                                            // NotNext: another put a record between
                                                            // them or moved one of them
    int place = 0;                          // the record's place afterwards, from 1
    QList<std::pair<qint64, int>> renumber;  // (ID, number) of each record whose stored number is
                                            // not its place after the move: the two, and besides
                                            // them only a record another left out of line
};
inline PlaceMove MoveOnePlace(QList<std::pair<qint64, int>> order, qint64 id, qint64 neighbourId, bool up) {
    qsizetype at = -1;
    bool neighbourStored = false;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order[i].first == id) at = i;
        if (order[i].first == neighbourId) neighbourStored = true;
    }
    if (at < 0 || !neighbourStored) return {PlaceMove::Gone};
    const qsizetype to = up ? at - 1 : at + 1;
    if (to < 0 || to >= order.size() || order[to].first != neighbourId) return {PlaceMove::NotNext};
    order.swapItemsAt(at, to);
    PlaceMove move{PlaceMove::Moved, int(to + 1), {}};
    for (qsizetype k = 0; k < order.size(); ++k)
        if (order[k].second != int(k + 1)) move.renumber.append({order[k].first, int(k + 1)});
    return move;
}

}
