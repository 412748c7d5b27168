// The page table, in the order of the default configuration.
#include "page_table.h"

#include "message_text.h"

namespace dashboard {

// The layouts, each in its page_<name>.cpp.
void clock_page(const PageInput& in, std::vector<Widget>* out);
void system_page(const PageInput& in, std::vector<Widget>* out);
void network_page(const PageInput& in, std::vector<Widget>* out);

namespace {

// The order of the rows is the order in which page_names lists and all_pages returns the pages.
constexpr PageKind kPages[] = {
    {"clock", clock_page},
    {"system", system_page},
    {"network", network_page},
};

}  // namespace

std::span<const PageKind> page_kinds() { return kPages; }

// The result points into kPages, so it stays valid for the whole run. The comparison is exact,
// upper and lower case included.
Page page_named(const std::string& name) {
  for (const PageKind& page : kPages) {
    if (name == page.name) return &page;
  }
  return nullptr;
}

std::string page_names(const char* last) {
  std::vector<std::string> names;
  for (const PageKind& page : kPages) names.emplace_back(page.name);
  return host_io::listed(names, last);
}

std::vector<Page> all_pages() {
  std::vector<Page> pages;
  for (const PageKind& page : kPages) pages.push_back(&page);
  return pages;
}

// Needs a real page: the null that page_named gives for an unknown name must not get here.
const char* page_name(Page page) { return page->name; }

}  // namespace dashboard
