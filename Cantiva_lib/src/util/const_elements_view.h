#pragma once

#include <QList>
#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>

namespace cantiva {

// A read-only view of an owner's list of shared children that hands out each child as const.
//
// A const owner lends its children through this view so that a reader can walk them without
// being able to write them, and without the copy of the whole list that a list of const
// pointers would take. The view holds the owner's list by address: it lives no longer than
// the owner, as a reference to the list would. Reading it takes the QList calls readers use.
template <typename T>
class ConstElementsView {
 public:
  using Element = std::shared_ptr<const T>;

  class const_iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = Element;
    using difference_type = std::ptrdiff_t;
    using reference = Element;

    const_iterator() = default;
    explicit const_iterator(typename QList<std::shared_ptr<T>>::const_iterator it) : it_(it) {}

    Element operator*() const { return *it_; }
    Element operator[](difference_type n) const { return it_[n]; }
    const T* operator->() const { return it_->get(); }

    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(it_++); }
    const_iterator& operator--() {
      --it_;
      return *this;
    }
    const_iterator operator--(int) { return const_iterator(it_--); }
    const_iterator& operator+=(difference_type n) {
      it_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      it_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const_iterator a, const_iterator b) { return a.it_ - b.it_; }
    friend bool operator==(const_iterator a, const_iterator b) { return a.it_ == b.it_; }
    friend std::strong_ordering operator<=>(const_iterator a, const_iterator b) {
      return (a.it_ - b.it_) <=> 0;
    }

   private:
    typename QList<std::shared_ptr<T>>::const_iterator it_;
  };
  using iterator = const_iterator;

  explicit ConstElementsView(const QList<std::shared_ptr<T>>& list) : list_(&list) {}

  qsizetype size() const { return list_->size(); }
  qsizetype count() const { return list_->size(); }
  qsizetype length() const { return list_->size(); }
  bool isEmpty() const { return list_->isEmpty(); }
  bool empty() const { return list_->empty(); }

  Element at(qsizetype i) const { return list_->at(i); }
  Element operator[](qsizetype i) const { return list_->at(i); }
  // The child at `i`, or null outside the list (as QList::value).
  Element value(qsizetype i) const { return list_->value(i); }
  Element first() const { return list_->first(); }
  Element last() const { return list_->last(); }
  Element front() const { return list_->front(); }
  Element back() const { return list_->back(); }

  qsizetype indexOf(const Element& child) const {
    for (qsizetype i = 0; i < list_->size(); ++i) {
      if (list_->at(i) == child) return i;
    }
    return -1;
  }
  bool contains(const Element& child) const { return indexOf(child) >= 0; }

  // The children as a list of their own, for a reader that keeps them past the owner's next
  // change.
  QList<Element> toList() const {
    QList<Element> children;
    children.reserve(list_->size());
    for (const std::shared_ptr<T>& child : *list_) children.append(child);
    return children;
  }

  const_iterator begin() const { return const_iterator(list_->cbegin()); }
  const_iterator end() const { return const_iterator(list_->cend()); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

 private:
  const QList<std::shared_ptr<T>>* list_;
};

}  // namespace cantiva
