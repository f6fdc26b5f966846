/*
 * Caches icons in a function-local hash keyed by path, so each path builds its QIcon only once.
 */
#include "sharedicon.h"

#include <QHash>

QIcon sharedIcon(const QString& file) {
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(file);
    if (found == icons.constEnd()) {
        found = icons.insert(file, QIcon(file));
    }
    return found.value();
}
