#pragma once

// OrderedList: the one container behind every registry of the world.
//
// An ordered sequence of records with a cursor (the current element). The
// cursor is part of the contract, not a detail: Add inserts right after the
// current element, Next moves it, RemoveCurrent steps it back to the
// predecessor. Because every pass over a registry runs to its end before
// anything is created, registries end up in creation order, and the order of
// every pass over them decides the results of the simulation.
//
// A list is a plain value: it copies with `=`, cursor and all. Records are
// kept in one array by place, and records refer to one another by place
// (`Ref`), never by address, so a copied world is a valid world. A record's
// place never changes while it is in the list; its address does change when
// the array grows, so a pointer to a record is good only until the next Add
// or Append to the same list.
//
// While every record was added at the end and none removed (the particles,
// sticks and bodies of a world, the shadow triangles), the order of the list
// is the order of the places and no links are kept: a walk steps from place
// to place and a copy holds the records alone. The first insertion elsewhere
// or removal (the contacts of a pass, the candidate pairs) makes the links,
// which the list then keeps up until it is cleared.
//
// A removed record's place is kept for the next Add; a Clear hands every
// place out again from the start. So records lie in memory in the order they
// were added (a walk over a registry reads its memory front to back, which is
// what keeps the passes over contacts and candidate pairs fast), and
// registries that are emptied and refilled every pass (contacts, pairs,
// shadow triangles) allocate nothing once they have reached their largest size.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// A record's place in its registry: what a record holds of another. The
// default, -1, refers to nothing.
template <typename T>
struct Ref {
    using Target = T;
    int32_t place = -1;
    explicit operator bool() const { return place >= 0; }
    bool operator==(const Ref&) const = default;
};

template <typename T>
class OrderedList {
   public:
    // Inserts a default-filled record after the current element (at the
    // front when there is none) and makes it the current element.
    T* Add() {
        if (InPlaceOrder() && current_ == last_) {
            return AddAtEnd();
        }
        MakeLinks();
        const int32_t node = NewNode();
        const int32_t before = current_;
        const int32_t after = before != kNone ? links_[before].next : first_;
        Link(node, before, after);
        current_ = node;
        return &records_[node];
    }

    // Inserts a default-filled record at the end, whatever the cursor, and
    // makes it the current element. Same as Add when the cursor rests on the
    // last element, which is where a full pass leaves it.
    T* Append() {
        if (InPlaceOrder()) {
            return AddAtEnd();
        }
        const int32_t node = NewNode();
        Link(node, last_, kNone);
        current_ = node;
        return &records_[node];
    }

    // The cursor goes before the first element; no element is touched.
    void Reset() { current_ = kNone; }

    // Advances the cursor and returns the new current record. At the end it
    // returns null and the cursor stays on the last element.
    T* Next() {
        const int32_t next = After(current_);
        if (next == kNone) {
            return nullptr;
        }
        current_ = next;
        return &records_[next];
    }

    T* Current() { return current_ != kNone ? &records_[current_] : nullptr; }
    const T* Current() const { return current_ != kNone ? &records_[current_] : nullptr; }

    // Puts the cursor on `record`, which must be in this list.
    void SetCurrent(const T* record) { current_ = RefOf(record).place; }
    void SetCurrent(Ref<T> record) { current_ = record.place; }

    // Destroys the current element; the cursor goes to its predecessor (none
    // for the first), so the following Next yields the element after it.
    void RemoveCurrent() {
        const int32_t node = current_;
        if (node == kNone) {
            return;
        }
        MakeLinks();
        const int32_t prev = links_[node].prev;
        const int32_t next = links_[node].next;
        current_ = prev;
        (prev != kNone ? links_[prev].next : first_) = next;
        (next != kNone ? links_[next].prev : last_) = prev;
        links_[node].next = spare_;
        spare_ = node;
        --size_;
    }

    // Destroys every record; the cursor goes before the (absent) first
    // element. The arrays keep their memory for the next fill.
    void Clear() {
        records_.clear();
        links_.clear();
        first_ = last_ = current_ = spare_ = kNone;
        size_ = 0;
    }

    int32_t Size() const { return size_; }

    // Calls visit(place) for each place a removed record left free, in the
    // order the next new records will take them.
    template <typename Visit>
    void ForEachSparePlace(Visit visit) const {
        for (int32_t node = spare_; node != kNone; node = links_[node].next) {
            visit(node);
        }
    }

    // Makes the list anew from what its walk shows (a scene file read back):
    // its records in list order at their places, the places removed records
    // left free in the order new records will take them, and the cursor's
    // place (-1: before the first). False, leaving the list as it was, unless
    // the places and the free places together are 0 … n - 1, each once, and
    // the cursor is one of the records' places.
    bool Restore(const std::vector<int32_t>& places, const std::vector<T>& records,
                 const std::vector<int32_t>& spares, int32_t cursor) {
        const std::size_t total = places.size() + spares.size();
        if (records.size() != places.size() || total > static_cast<std::size_t>(INT32_MAX)) {
            return false;
        }
        std::vector<char> taken(total, 0);
        auto take = [&](int32_t place) {
            if (place < 0 || static_cast<std::size_t>(place) >= total || taken[place]) {
                return false;
            }
            taken[place] = 1;
            return true;
        };
        for (int32_t place : places) {
            if (!take(place)) return false;
        }
        if (cursor != kNone && (cursor < 0 || static_cast<std::size_t>(cursor) >= total || !taken[cursor])) {
            return false;
        }
        for (int32_t place : spares) {
            if (!take(place)) return false;
        }
        Clear();
        records_.assign(total, T{});
        size_ = static_cast<int32_t>(places.size());
        bool inPlaceOrder = spares.empty();
        for (std::size_t i = 0; i < places.size(); ++i) {
            records_[places[i]] = records[i];
            inPlaceOrder = inPlaceOrder && places[i] == static_cast<int32_t>(i);
        }
        current_ = cursor;
        if (size_ > 0) {
            first_ = places.front();
            last_ = places.back();
        }
        if (inPlaceOrder) {
            return true;
        }
        links_.resize(total);
        for (std::size_t i = 0; i < places.size(); ++i) {
            links_[places[i]] = {i > 0 ? places[i - 1] : kNone,
                                 i + 1 < places.size() ? places[i + 1] : kNone};
        }
        spare_ = spares.empty() ? kNone : spares.front();
        for (std::size_t i = 0; i < spares.size(); ++i) {
            links_[spares[i]] = {kNone, i + 1 < spares.size() ? spares[i + 1] : kNone};
        }
        return true;
    }

    // Whether a removed record left a place free that the next Add takes.
    bool HasSparePlaces() const { return spare_ != kNone; }

    // The bytes its records and links take (what a copy of the list allocates).
    std::size_t StorageBytes() const {
        return records_.size() * sizeof(T) + links_.size() * sizeof(Links);
    }

    // The record at a place; the place must hold one.
    T& operator[](Ref<T> ref) { return records_[ref.place]; }
    const T& operator[](Ref<T> ref) const { return records_[ref.place]; }

    // The place of a record of this list; none for null.
    Ref<T> RefOf(const T* record) const {
        if (record == nullptr) {
            return {};
        }
        return {static_cast<int32_t>(record - records_.data())};
    }

    // Read-only walk that leaves the cursor alone, for code that only looks
    // (tests, dumps, drawing): `for (const T& r : list)`.
    class ConstIterator;
    ConstIterator begin() const { return ConstIterator(this, After(kNone)); }
    ConstIterator end() const { return ConstIterator(this, kNone); }

   private:
    static constexpr int32_t kNone = -1;
    static_assert(std::is_trivially_copyable_v<T>, "records must be plain structs");

    struct Links {
        int32_t prev;
        int32_t next;
    };

    bool InPlaceOrder() const { return links_.empty(); }

    // The place after `node` in the list's order (the first for none).
    int32_t After(int32_t node) const {
        if (InPlaceOrder()) {
            return node + 1 < size_ ? node + 1 : kNone;
        }
        return node != kNone ? links_[node].next : first_;
    }

    T* AddAtEnd() {
        const int32_t node = size_;
        records_.push_back(T{});
        first_ = 0;
        last_ = current_ = node;
        ++size_;
        return &records_[node];
    }

    // The links of a list in place order, made before its order changes.
    // Only a list that holds records is ever out of place order.
    void MakeLinks() {
        if (!InPlaceOrder()) {
            return;
        }
        // As much room as the records have, so that a list refilled every pass
        // allocates nothing for its links once its records have grown.
        links_.reserve(records_.capacity());
        links_.resize(records_.size());
        for (int32_t node = 0; node < size_; ++node) {
            links_[node] = {node - 1, node + 1 < size_ ? node + 1 : kNone};
        }
    }

    // A default-filled record: a removed record's place when there is one,
    // otherwise the next place never handed out since the last Clear.
    int32_t NewNode() {
        int32_t node = spare_;
        if (node != kNone) {
            spare_ = links_[node].next;
            records_[node] = T{};
        } else {
            node = static_cast<int32_t>(records_.size());
            records_.push_back(T{});
            links_.push_back({kNone, kNone});
        }
        return node;
    }

    void Link(int32_t node, int32_t before, int32_t after) {
        links_[node] = {before, after};
        (before != kNone ? links_[before].next : first_) = node;
        (after != kNone ? links_[after].prev : last_) = node;
        ++size_;
    }

    std::vector<T> records_;   // by place
    std::vector<Links> links_;  // by place; none while the list is in place order
    int32_t first_ = kNone;
    int32_t last_ = kNone;
    int32_t current_ = kNone;
    int32_t spare_ = kNone;  // places of removed records, linked through `next`
    int32_t size_ = 0;

   public:
    class ConstIterator {
       public:
        ConstIterator(const OrderedList* list, int32_t node) : list_(list), node_(node) {}
        const T& operator*() const { return list_->records_[node_]; }
        const T* operator->() const { return &list_->records_[node_]; }
        ConstIterator& operator++() {
            node_ = list_->After(node_);
            return *this;
        }
        bool operator==(const ConstIterator& other) const { return node_ == other.node_; }

       private:
        const OrderedList* list_;
        int32_t node_;
    };
};
