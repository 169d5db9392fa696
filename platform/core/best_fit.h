#pragma once
// The best fit of the system's conversion to a code page: for a character the page lacks, the nearest one that
// pages commonly hold.
namespace plat {

// A blank for the other spaces, "-" for dashes and the minus sign, a plain quote for typographic quotes, the base
// letter for a Latin letter with a mark (Latin-1 Supplement, Latin Extended-A and -B); 0 where nothing is near.
char32_t NearestForm(char32_t c);

} // namespace plat
