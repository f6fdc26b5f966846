#ifndef OWNEDLIST_H
#define OWNEDLIST_H

#include <QList>

#include <memory>
#include <utility>
#include <vector>

// Objects owned together and deleted in the order they were added, however the list is dropped.
// Iterating gives plain pointers, for wiring.
template <class T>
class OwnedList {
public:
    OwnedList() = default;
    ~OwnedList() { clear(); }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;

    template <class Derived>
    Derived* append(std::unique_ptr<Derived> object) {
        Derived* raw = object.get();
        owned.push_back(std::move(object));
        view.append(raw);
        return raw;
    }

    void clear() {
        view.clear();
        for (std::unique_ptr<T>& object : owned) {
            object.reset();
        }
        owned.clear();
    }

    const QList<T*>& items() const { return view; }
    typename QList<T*>::const_iterator begin() const { return view.cbegin(); }
    typename QList<T*>::const_iterator end() const { return view.cend(); }
    int size() const { return view.size(); }
    bool isEmpty() const { return view.isEmpty(); }

private:
    std::vector<std::unique_ptr<T>> owned;
    // The same objects, not owning.
    QList<T*> view;
};

#endif
