#pragma once
// An order the user saved (records moved up and down a list) over the order as stored now,
// so that another console's moves, additions and removals made meanwhile are not undone.
#include <QHash>
#include <QList>
#include <QSet>

namespace Sql {

struct StoredOrder {
    bool changedMeanwhile = false;  // both moved, to different orders: nothing to store
    QList<qint64> order;            // every stored record, in the order to store
};

// `stored`: the records as stored now, in their order; `read`: as the window read them;
// `shown`: as the user left them. The records both the window and the database know take
// the places they hold as stored, in the user's order (one the list lost goes back where it
// is stored); the others (another's additions) keep theirs. When the user moved nothing,
// the stored order stays; when another moved them too, to a different order, nothing is
// stored.
inline StoredOrder OrderOverStored(const QList<qint64>& stored, const QList<qint64>& read, const QList<qint64>& shown) {
    StoredOrder out;
    const QSet<qint64> storedSet(stored.cbegin(), stored.cend());
    const QSet<qint64> readSet(read.cbegin(), read.cend());
    const auto known = [&](const QList<qint64>& ids) {
        QList<qint64> list;
        QSet<qint64> seen;
        for (qint64 id : ids)
            if (storedSet.contains(id) && readSet.contains(id) && !seen.contains(id)) {
                list.append(id);
                seen.insert(id);
            }
        return list;
    };
    const QList<qint64> asRead = known(read), asStored = known(stored);
    QList<qint64> asShown = known(shown);
    const QSet<qint64> placed(asShown.cbegin(), asShown.cend());
    for (qint64 id : asStored)
        if (!placed.contains(id)) asShown.append(id);
    const bool userMoved = asShown != asRead;
    if (userMoved && asStored != asRead && asShown != asStored) {
        out.changedMeanwhile = true;
        return out;
    }
    const QList<qint64>& fill = userMoved ? asShown : asStored;
    qsizetype next = 0;
    out.order.reserve(stored.size());
    for (qint64 id : stored) out.order.append(readSet.contains(id) ? fill[next++] : id);
    return out;
}

}
