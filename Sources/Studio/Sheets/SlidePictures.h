#pragma once
// Decoded slide pictures for the slides sheet, least recently used first out once the decoded
// bytes pass the budget, so a long deck never holds every page in memory. Files are read with
// an allocation limit: a hostile or broken file cannot ask for gigabytes.
#include <QImage>
#include <list>
#include <map>
#include <string>

class SlidePictures {
 public:
  explicit SlidePictures(size_t budgetBytes = 96u << 20) : budget_(budgetBytes) {}
  static SlidePictures& shared();
  // The picture of a file (a null image when unreadable); `key` is "<deck>/<n>[.t]".
  QImage get(const std::string& key, const std::string& path);
  // Drops every picture of a deck.
  void dropDeck(const std::string& deckId);
  size_t bytes() const { return bytes_; }
  size_t count() const { return map_.size(); }
  bool has(const std::string& key) const { return map_.count(key) > 0; }

 private:
  void trim();
  size_t budget_;
  size_t bytes_ = 0;
  std::list<std::string> order_;  // most recent first
  struct Entry {
    QImage image;
    std::list<std::string>::iterator at;
  };
  std::map<std::string, Entry> map_;
};
