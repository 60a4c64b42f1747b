// The engine against a plain transcription of its stages (n x n matrices of doubles, mid-ranks
// by a plain sort, O(n^2) scans for Snn) on random samples in every gap mode: every value,
// population field, pair cell and P value must be the same number, to the last bit (a replicate's
// own Ks* and Zs* within rounding).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "analyses/geneflow/geneflow_engine.hpp"
#include "analyses/geneflow/geneflow_fixture.hpp"
#include "stats/chi_square_tail.hpp"

namespace velmo {
namespace {

using Matrix2 = std::vector<std::vector<double>>;

// Sequences of a population lie in consecutive slots from b. Stages counts S and Statistics fills
// the other results. PairTable reads those results, so Statistics has to run before it.
struct Pop {
  long b, n;  // first sequence, size
  double S = 0, Hi = 0, nhap = 0, Ki = 0, Pi = 0, PiJC = 0;
};

// LiteralOf fills the inputs and runs Stages, which builds the haplotypes and the four matrices.
// Statistics, Permutation and Value work from those. Vectors indexed by sequence, site, population
// or haplotype have an unused slot 0, so indexes match the 1-based ones of the engine's matrices
// and populations.
struct Literal {
  std::vector<std::vector<int>> x;  // [site][sequence], both from 1
  int gaps;
  // Divisor of the per-site values. It may be 0, and then the values that divide by it keep their
  // zero defaults.
  double L;
  std::vector<Pop> pops;  // from 1
  long n = 0, nhap = 0;
  // hos[i] is the number of the first sequence identical to i, and reps[1..nhap] lists those first
  // sequences. If sequence 5 repeats sequence 2, hos[5] is 2.
  std::vector<double> hos, reps;
  // pd and lpd are meant to be read through hos, by d() and ld(). The rank matrices dr and ldr
  // hold a cell for every pair of sequences and are read directly.
  Matrix2 pd, lpd, dr, ldr;
  // Indexed by the engine's statistic codes. An entry stays 0 when the guard on its divisor fails.
  double values[28] = {};
  double chi_p = 0;
  long df = 0;
  std::vector<double> pvalues;
  Matrix2 pair_values;  // [pair][column]
  std::function<double(std::int32_t&)> draw;

  // Both sequences are replaced by their representatives first, so two copies of one haplotype hit
  // the diagonal and give 0.
  double d(long a, long b) const { return pd[static_cast<std::size_t>(hos[a])][static_cast<std::size_t>(hos[b])]; }
  double ld(long a, long b) const { return lpd[static_cast<std::size_t>(hos[a])][static_cast<std::size_t>(hos[b])]; }

  void Stages() {
    const long sites = static_cast<long>(x.size()) - 1;
    n = static_cast<long>(x[1].size()) - 1;
    std::vector<long> list;
    for (long i = 1; i <= sites; ++i) {
      // The first sequence's state is the reference: a site varies if some sequence differs from
      // it.
      const int v = x[i][1];
      std::vector<bool> marked(pops.size());
      bool listed = false;
      if (gaps == 1) {
        // Code 5 is a gap or unknown letter. The samples drawn for mode 1 hold none.
        if (v == 5) continue;
        // Comparing neighbours is enough, since a population is uniform exactly when no adjacent
        // pair differs. The loop stops one short of the end because it reads k + 1.
        for (std::size_t p = 1; p < pops.size(); ++p)
          for (long k = pops[p].b; k < pops[p].b + pops[p].n - 1; ++k)
            if (x[i][k] != x[i][k + 1]) marked[p] = true;
        for (long k = 1; k <= n; ++k)
          if (x[i][k] != v) listed = true;
        for (std::size_t p = 1; p < pops.size(); ++p) listed = listed || marked[p];
      } else {
        // In modes 2 and 3 one gap is enough to list the site, even if all the letters agree,
        // because the gap can still separate haplotypes in stage 2.
        for (long k = 1; k <= n; ++k)
          if (x[i][k] == 5 || x[i][k] != v) listed = true;
        for (std::size_t p = 1; p < pops.size(); ++p) {
          // Mode 2 treats the gap as one more state, while mode 3 compares only the letters
          // present. A population reading A, -, A is marked in mode 2 but not in mode 3; A, -, G
          // is marked in both.
          if (gaps == 2) {
            for (long k = pops[p].b; k < pops[p].b + pops[p].n - 1; ++k)
              if (x[i][k] != x[i][k + 1]) marked[p] = true;
          } else {
            int first = -1;
            for (long k = pops[p].b; k < pops[p].b + pops[p].n; ++k) {
              if (x[i][k] == 5) continue;
              if (first < 0) first = x[i][k];
              else if (x[i][k] != first) marked[p] = true;
            }
          }
        }
      }
      if (!listed) continue;
      list.push_back(i);
      for (std::size_t p = 1; p < pops.size(); ++p)
        if (marked[p]) pops[p].S += 1;
    }
    // Stage 2.
    pd.assign(static_cast<std::size_t>(n + 1), std::vector<double>(static_cast<std::size_t>(n + 1), 0.0));
    lpd = pd;
    // -1 means not yet assigned to a haplotype. A sequence still at -1 when the loop reaches it
    // starts a new one.
    hos.assign(static_cast<std::size_t>(n + 1), -1);
    hos[0] = 0;
    reps = {0};
    for (long i = 1; i <= n; ++i) {
      if (hos[i] != -1) continue;
      hos[i] = static_cast<double>(i);
      ++nhap;
      reps.push_back(static_cast<double>(i));
      for (long j = i + 1; j <= n; ++j) {
        // dd counts the differences that make up the distance. g counts sites where just one of
        // the two has a gap; it is used only in mode 3 and never enters the distance.
        double dd = 0, g = 0;
        for (long s : list) {
          const int a = x[s][i], b = x[s][j];
          if (gaps == 3) {
            if (a != 5 && b != 5 && a != b) dd += 1;
            if ((a == 5) != (b == 5)) g += 1;
          } else if (a != b) {
            dd += 1;
          }
        }
        // In mode 3 "A-" and "AG" give dd = 0 and g = 1, so they remain two haplotypes at distance
        // 0. A match cannot steal j from an earlier haplotype: identity is transitive, so i would
        // have been assigned there as well.
        if (dd == 0 && g == 0) {
          hos[j] = static_cast<double>(i);
        } else {
          // j may already belong to an earlier haplotype. Its cells are written all the same, but
          // d() and ld() look only at representatives.
          pd[i][j] = pd[j][i] = dd;
          lpd[i][j] = lpd[j][i] = std::log(1 + dd);
        }
      }
    }
    // Stage 3.
    const long m = n * (n - 1) / 2;
    Array1<double> vec(m), places(m);
    std::vector<std::vector<long>> pos(static_cast<std::size_t>(n + 1), std::vector<long>(static_cast<std::size_t>(n + 1)));
    long p = 0;
    for (long i = 1; i < n; ++i)
      for (long j = i + 1; j <= n; ++j) {
        // Pairs are numbered row by row, and pos keeps each number. With n = 4, pairs (1,2),
        // (1,3), (1,4) and (2,3) get 1, 2, 3 and 4.
        vec(++p) = d(i, j);
        pos[i][j] = p;
      }
    // The distances in ascending order, and each pair's place in that order.
    {
      std::vector<long> order(static_cast<std::size_t>(m));
      std::iota(order.begin(), order.end(), 1);
      std::stable_sort(order.begin(), order.end(), [&](long a, long b) { return vec(a) < vec(b); });
      // The copy is needed because vec is overwritten in sorted order while the old positions are
      // still being read. places becomes the inverse of order: from a pair's number to its sorted
      // position.
      const Array1<double> unsorted = vec;
      for (long k = 1; k <= m; ++k) {
        vec(k) = unsorted(order[static_cast<std::size_t>(k - 1)]);
        places(order[static_cast<std::size_t>(k - 1)]) = static_cast<double>(k);
      }
    }
    std::vector<double> rank(static_cast<std::size_t>(m + 1));
    // Each run of t equal distances starting at q shares the mean of its zero-based ranks. Sorted
    // distances 1, 2, 2, 5 get ranks 0, 1.5, 1.5, 3: for the tie q = 2 and t = 2, so 1 + 1/2. The
    // order within a tie therefore has no effect on the result.
    for (long q = 1; q <= m;) {
      long t = 1;
      while (q + t <= m && vec(q + t) == vec(q)) ++t;
      for (long k = q; k < q + t; ++k) rank[k] = static_cast<double>(q - 1) + static_cast<double>(t - 1) / 2;
      q += t;
    }
    dr.assign(static_cast<std::size_t>(n + 1), std::vector<double>(static_cast<std::size_t>(n + 1), 0.0));
    ldr = dr;
    for (long i = 1; i < n; ++i)
      for (long j = i + 1; j <= n; ++j) {
        const double r = rank[static_cast<std::size_t>(places(pos[i][j]))];
        dr[i][j] = dr[j][i] = r;
        // Adding 1 keeps the logarithm defined for the lowest rank, which can be 0.
        ldr[i][j] = ldr[j][i] = std::log(1 + r);
      }
  }

  // Haplotype diversity, (1 - sum of squared frequencies) * m / (m - 1). Members with hos 1, 1, 3
  // have frequencies 2/3 and 1/3, so the result is (1 - 5/9) * 3/2 = 2/3, with two haplotypes
  // reported through haps. A single member gives 0, but its haplotype is still counted.
  double SubsetH(const std::vector<long>& members, double* haps = nullptr) const {
    const std::size_t m = members.size();
    std::vector<double> lab(m, 0);
    double h = 0, sum = 0;
    for (std::size_t i = 0; i < m; ++i) {
      // 0 can serve as the "not yet counted" label because hos of a real sequence is at least 1.
      if (lab[i] != 0) continue;
      h += 1;
      lab[i] = hos[members[i]];
      double c = 1;
      for (std::size_t j = i + 1; j < m; ++j)
        if (hos[members[j]] == lab[i]) {
          lab[j] = lab[i];
          c += 1;
        }
      sum += (c / static_cast<double>(m)) * (c / static_cast<double>(m));
    }
    if (haps) *haps = h;
    return m > 1 ? (1 - sum) * static_cast<double>(m) / (static_cast<double>(m) - 1) : 0.0;
  }
  // Mean of f over the unordered pairs of members, or 0 with fewer than two. f receives sequence
  // numbers, not positions in the list.
  template <class F>
  static double Mean(const std::vector<long>& members, F f) {
    const double m = static_cast<double>(members.size());
    if (members.size() <= 1) return 0;
    double sum = 0;
    for (std::size_t a = 0; a + 1 < members.size(); ++a)
      for (std::size_t b = a + 1; b < members.size(); ++b) sum += f(members[a], members[b]);
    return sum / (m * (m - 1) / 2);
  }
  // Mean Jukes-Cantor distance within the group; the caller must make sure L is positive. A pair
  // whose logarithm is undefined leaves both the sum and the count: with L = 8, a difference of 6
  // gives pp = 24/24 = 1 and is dropped, while 3 gives pp = 0.5 and adds 0.75 * ln 2.
  double JC(const std::vector<long>& members) const {
    double sum = 0, count = 0;
    for (std::size_t a = 0; a + 1 < members.size(); ++a)
      for (std::size_t b = a + 1; b < members.size(); ++b) {
        const double pp = 4 * d(members[a], members[b]) / (3 * L);
        if (pp < 1) {
          sum += -(3.0 / 4.0) * std::log(1 - pp);
          count += 1;
        }
      }
    return count > 0 ? sum / count : 0;
  }
  // Population i owns fixed slots, and order says which sequence sits in each. Reassigning
  // sequences changes only order, never the pops or the matrices.
  std::vector<long> Members(const std::vector<long>& order, std::size_t i) const {
    std::vector<long> m;
    for (long k = pops[i].b; k < pops[i].b + pops[i].n; ++k) m.push_back(order[static_cast<std::size_t>(k)]);
    return m;
  }
  // For each sequence, finds the smallest distance to any other, then the share of the sequences
  // at that distance that sit in its own population. Three equally near neighbours, two of them in
  // the same population, contribute 2/3. The result is the mean of these shares over all n
  // sequences.
  double Snn(const std::vector<long>& order) const {
    double sum = 0;
    for (std::size_t i = 1; i < pops.size(); ++i)
      for (long j = pops[i].b; j < pops[i].b + pops[i].n; ++j) {
        const long xx = order[static_cast<std::size_t>(j)];
        double best = -1, t = 0, w = 0;
        for (long k = 1; k <= n; ++k) {
          const long y = order[static_cast<std::size_t>(k)];
          if (y == xx) continue;
          // A negative best means no neighbour has been seen yet, which is unambiguous because
          // distances are never negative.
          if (best < 0 || d(y, xx) < best) best = d(y, xx);
        }
        for (long k = 1; k <= n; ++k) {
          const long y = order[static_cast<std::size_t>(k)];
          if (y != xx && d(y, xx) == best) t += 1;
        }
        for (long k = pops[i].b; k < pops[i].b + pops[i].n; ++k) {
          const long y = order[static_cast<std::size_t>(k)];
          if (y != xx && d(y, xx) == best) w += 1;
        }
        sum += w / t;
      }
    return sum / static_cast<double>(n);
  }
  // Averages over all pairs of sequences from different populations, so large populations weigh
  // more. ps is a parameter so that PairTable can pass just two populations, behind a filler in
  // slot 0.
  double Kxy(const std::vector<Pop>& ps, const std::vector<long>& order) const {
    double sum = 0, count = 0;
    for (std::size_t i = 1; i < ps.size(); ++i)
      for (std::size_t k = i + 1; k < ps.size(); ++k) {
        for (long a = ps[i].b; a < ps[i].b + ps[i].n; ++a)
          for (long b = ps[k].b; b < ps[k].b + ps[k].n; ++b)
            sum += d(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
        count += static_cast<double>(ps[i].n) * static_cast<double>(ps[k].n);
      }
    return sum / count;
  }

  void Statistics() {
    std::vector<long> id(static_cast<std::size_t>(n + 1));
    for (long k = 0; k <= n; ++k) id[static_cast<std::size_t>(k)] = k;
    const double dn = static_cast<double>(n), np = static_cast<double>(pops.size() - 1);
    double Ks = 0, A = 0, Hs = 0, SumPi = 0, KsS = 0, Zs = 0, ZsS = 0, off = 0;
    for (std::size_t i = 1; i < pops.size(); ++i) {
      Pop& p = pops[i];
      std::vector<long> mem;
      for (long k = 1; k <= p.n; ++k) mem.push_back(static_cast<long>(off) + k);
      off += static_cast<double>(p.n);
      p.Hi = SubsetH(mem, &p.nhap);
      p.Ki = Mean(mem, [&](long a, long b) { return d(a, b); });
      if (L > 0) {
        p.Pi = p.Ki / L;
        p.PiJC = JC(mem);
      }
      const double ni = static_cast<double>(p.n);
      const double w = ni / dn;
      // Weights by size less two. Sizes 4 and 6 give 2/6 and 4/6, whereas the plain weights w are
      // 0.4 and 0.6. A population of two gets weight 0, and if every population has two sequences
      // the divisor is 0, so Hs and the other sums weighted by v stay 0.
      const double v = dn - 2 * np > 0 ? (ni - 2) / (dn - 2 * np) : 0;
      Ks += w * p.Ki;
      // The factor (ni - 1) / ni turns the mean over pairs into one that also counts each sequence
      // against itself. T below uses the same factor with dn, which keeps the two comparable.
      A += w * p.Pi * (ni - 1) / ni;
      Hs += v * p.Hi;
      SumPi += p.Pi;
      KsS += v * Mean(mem, [&](long a, long b) { return ld(a, b); });
      Zs += v * Mean(mem, [&](long a, long b) { return dr[a][b]; });
      ZsS += v * Mean(mem, [&](long a, long b) { return ldr[a][b]; });
    }
    values[kKs] = Ks;
    values[kHs] = Hs;
    values[kKsStar] = KsS;
    values[kZs] = Zs;
    values[kZsStar] = ZsS;
    std::vector<long> all(id.begin() + 1, id.end());
    values[kHt] = SubsetH(all);
    if (values[kHt] != 0) values[kHst] = 1 - Hs / values[kHt];
    const double Kt = Mean(all, [&](long a, long b) { return d(a, b); });
    values[kKt] = Kt;
    if (L > 0) values[kPiT] = Kt / L;
    if (Kt != 0) {
      values[kKst] = 1 - Ks / Kt;
      const double T = L > 0 ? (dn - 1) * Kt / (L * dn) : 0;
      double dst = T - A;
      // A rounding residue is turned into an exact 0, which makes the Gst derived from it exactly
      // 0 too.
      if (std::fabs(dst) < 0.0000001) dst = 0;
      values[kDst] = dst;
      if (T != 0) values[kGst] = dst / T;
    }
    const double kxy = Kxy(pops, id);
    if (L > 0) {
      values[kDxy] = kxy / L;
      double SJC = 0, D = 0;
      for (std::size_t i = 1; i < pops.size(); ++i) SJC += pops[i].PiJC;
      for (std::size_t i = 1; i < pops.size(); ++i)
        for (std::size_t k = i + 1; k < pops.size(); ++k) {
          double sum = 0, count = 0;
          for (long a = pops[i].b; a < pops[i].b + pops[i].n; ++a)
            for (long b = pops[k].b; b < pops[k].b + pops[k].n; ++b) {
              const double pp = 4 * d(a, b) / (3 * L);
              if (pp < 1) {
                sum += -(3.0 / 4.0) * std::log(1 - pp);
                count += 1;
              }
            }
          // Net divergence of one pair of populations: the mean between them less the average of
          // their two means within.
          D += (count > 0 ? sum / count : 0) - (pops[i].PiJC + pops[k].PiJC) / 2;
        }
      // Each pair of populations counts equally here, whatever its size, unlike in Kxy. Four
      // populations give a divisor of 6, and at least two are needed for it to be non-zero.
      const double DaJC = D / (np * (np - 1) / 2), Hw = SJC / np;
      values[kDaJC] = DaJC;
      values[kNst] = DaJC + Hw > 0 ? DaJC / (DaJC + Hw) : 0;
      values[kDxyJC] = SJC / np + DaJC;
      values[kDa] = values[kDxy] - SumPi / np;
      // Same scheme as D above, but on uncorrected differences per site, so no pair of sequences
      // is dropped.
      double F = 0;
      for (std::size_t i = 1; i < pops.size(); ++i)
        for (std::size_t k = i + 1; k < pops.size(); ++k) {
          double sum = 0, count = 0;
          for (long a = pops[i].b; a < pops[i].b + pops[i].n; ++a)
            for (long b = pops[k].b; b < pops[k].b + pops[k].n; ++b) {
              sum += d(a, b);
              count += 1;
            }
          F += (count > 0 ? sum / count : 0) / L - (pops[i].Pi + pops[k].Pi) / 2;
        }
      F = F / (np * (np - 1) / 2);
      const double HwF = SumPi / np;
      values[kFst] = F + HwF > 0 ? F / (F + HwF) : 0;
    }
    const double KtS = Mean(all, [&](long a, long b) { return ld(a, b); });
    values[kKtStar] = KtS;
    if (KtS != 0) values[kKstStar] = 1 - KsS / KtS;
    double chi = 0;
    // Chi-square over the table of haplotypes by populations. A haplotype carried by 3 of 10
    // sequences is expected 0.3 * 4 = 1.2 times in a population of 4; seeing it twice adds 0.64 /
    // 1.2.
    for (long k = 1; k <= nhap; ++k) {
      double N = 0;
      for (long a = 1; a <= n; ++a)
        if (hos[a] == reps[k]) N += 1;
      const double f = N / dn;
      if (f == 0) continue;
      for (std::size_t i = 1; i < pops.size(); ++i) {
        double O = 0;
        for (long j = pops[i].b; j < pops[i].b + pops[i].n; ++j)
          if (hos[id[j]] == reps[k]) O += 1;
        const double E = f * static_cast<double>(pops[i].n);
        chi += (O - E) * (O - E) / E;
      }
    }
    values[kChiSquare] = chi;
    df = (nhap - 1) * static_cast<long>(np - 1);
    chi_p = ComputeChiSquareUpperTail(chi, static_cast<std::int32_t>(df));
    values[kSnn] = Snn(id);
    const double Zt = Mean(all, [&](long a, long b) { return dr[a][b]; });
    const double ZtS = Mean(all, [&](long a, long b) { return ldr[a][b]; });
    values[kZt] = Zt;
    values[kZtStar] = ZtS;
    if (Zt != 0) values[kZst] = 1 - Zs / Zt;
    if (ZtS != 0) values[kZstStar] = 1 - ZsS / ZtS;
  }

  double Permuted(int code, const std::vector<long>& mem) const {
    switch (code) {
      case kKs: return Mean(mem, [&](long a, long b) { return d(a, b); });
      case kKsStar: return Mean(mem, [&](long a, long b) { return ld(a, b); });
      case kZs: return Mean(mem, [&](long a, long b) { return dr[a][b]; });
      case kZsStar: return Mean(mem, [&](long a, long b) { return ldr[a][b]; });
      case kHs: return SubsetH(mem);
      default: return 0;
    }
  }
  // The permutation test's value of `code` under the assignment `order`.
  double Value(int code, const std::vector<long>& order) const {
    // Snn looks for neighbours across the whole sample, so it cannot be built as a weighted sum of
    // values within populations.
    if (code == kSnn) return Snn(order);
    const double dn = static_cast<double>(n), np = static_cast<double>(pops.size() - 1);
    double sum = 0;
    for (std::size_t i = 1; i < pops.size(); ++i) {
      const double ni = static_cast<double>(pops[i].n);
      // The same two weightings as in Statistics: plain size for Ks, size less two for the others.
      const double weight = code == kKs ? ni / dn : (dn - 2 * np > 0 ? (ni - 2) / (dn - 2 * np) : 0);
      if (!(weight > 0)) continue;
      sum += weight * Permuted(code, Members(order, i));
    }
    return sum;
  }
  // The order of this list is the order of the P values, and the test compares them with the
  // engine's by position. Snn is tested in mode 1 only.
  std::vector<int> Codes() const {
    std::vector<int> codes = {kHs, kKs, kKsStar, kZs, kZsStar};
    if (gaps == 1) codes.push_back(kSnn);
    return codes;
  }
  void Permutation(double nperm, std::int32_t seed) {
    const std::vector<int> codes = Codes();
    std::vector<long> order(static_cast<std::size_t>(n + 1));
    for (long k = 0; k <= n; ++k) order[static_cast<std::size_t>(k)] = k;
    auto value = [&](int code) { return Value(code, order); };
    std::vector<double> obs, count(codes.size(), 0);
    // Observed values are taken while order is still the identity, before the first shuffle.
    for (int c : codes) obs.push_back(value(c));
    for (double r = 1; r <= nperm; r += 1) {
      // order is not reset between replicates, so each shuffle starts from the previous one. The
      // number and sequence of draws must match the engine's, or every later replicate would
      // differ.
      for (long i = n; i >= 2; --i) {
        const double u = draw(seed);
        // Gives a slot from 1 to i. With i = 5 and u = 0.6 it is 1 + round(2.4) = 3. nearbyint
        // sends halves to the even number in the default rounding mode, so u = 0.625 (2.5) also
        // gives 3.
        const long k = 1 + static_cast<long>(std::nearbyint(u * static_cast<double>(i - 1)));
        std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(i)]);
      }
      for (std::size_t k = 0; k < codes.size(); ++k) {
        const double v = value(codes[k]);
        // A high Snn signals differentiation, but for the other statistics a low value within
        // populations does, hence the opposite comparisons. The relative margin of 1e-8 lets a
        // replicate that equals the observed value apart from rounding count as a tie.
        if (codes[k] == kSnn ? v >= obs[k] - std::fabs(obs[k]) * 1e-8 : v <= obs[k] + obs[k] * 1e-8) count[k] += 1;
      }
    }
    for (double c : count) pvalues.push_back(c / nperm);
  }

  void PairTable() {
    // The empty first row makes pair numbers start at 1, in the order (1,2), (1,3), and so on.
    pair_values = {{}};
    std::vector<long> id(static_cast<std::size_t>(n + 1));
    for (long k = 0; k <= n; ++k) id[static_cast<std::size_t>(k)] = k;
    for (std::size_t i = 1; i < pops.size(); ++i)
      for (std::size_t j = i + 1; j < pops.size(); ++j) {
        const Pop &p1 = pops[i], &p2 = pops[j];
        const double n1 = static_cast<double>(p1.n), n2 = static_cast<double>(p2.n), nn = n1 + n2;
        // Column 0 is unused. Mode 1 has ten columns and the other modes six, which is why some
        // values below change column with the mode.
        std::vector<double> row(gaps == 1 ? 11 : 7, 0.0);
        const double inv = 1 / n1 + 1 / n2;
        const double hm = inv > 0 ? 2 / inv : 0;
        // Two populations of two sequences would make the divisor 0, so their column 1 stays 0.
        if (nn > 4) {
          const double w = (n1 - 2) / (nn - 4);
          row[1] = std::min(1.0, w * p1.Hi + (1 - w) * p2.Hi);
        }
        const double w1 = n1 / nn;
        row[2] = w1 * p1.Ki + (1 - w1) * p2.Ki;
        row[3] = Kxy({Pop{}, p1, p2}, id);
        std::vector<long> pooled;
        for (long k = p1.b; k < p1.b + p1.n; ++k) pooled.push_back(k);
        for (long k = p2.b; k < p2.b + p2.n; ++k) pooled.push_back(k);
        std::vector<bool> counted(pooled.size(), false);
        double sx2 = 0, kts = 0;
        for (std::size_t a = 0; a < pooled.size(); ++a) {
          double c = 1;
          // Only the first carrier of a haplotype in the pooled list adds its squared frequency,
          // after the inner loop has counted the rest. The same loop sums the distance of every
          // pooled pair.
          bool starts = false;
          if (!counted[a]) {
            counted[a] = true;
            starts = true;
          }
          for (std::size_t b = a + 1; b < pooled.size(); ++b) {
            kts += d(pooled[a], pooled[b]);
            if (!counted[b] && hos[pooled[b]] == hos[pooled[a]]) {
              counted[b] = true;
              c += 1;
            }
          }
          if (starts) sx2 += (c / nn) * (c / nn);
        }
        const double KT = kts / (nn * (nn - 1) / 2);
        double sum = 0, count = 0, jcs = 0, jcc = 0;
        for (long s = p1.b; s < p1.b + p1.n; ++s)
          for (long t = p2.b; t < p2.b + p2.n; ++t) {
            sum += d(s, t);
            count += 1;
            // Without sites the raw difference stands in for pp, so only identical pairs pass the
            // test below, and they add 0.
            const double pp = L > 0 ? 4 * d(s, t) / (3 * L) : d(s, t);
            if (pp < 1) {
              jcs += -(3.0 / 4.0) * std::log(1 - pp);
              jcc += 1;
            }
          }
        const double DxyJC = jcc > 0 ? jcs / jcc : 0, Kxy2 = count > 0 ? sum / count : 0;
        const double pjc = (p1.PiJC + p2.PiJC) / 2, pi = (p1.Pi + p2.Pi) / 2;
        const double DaJC = DxyJC - pjc, Da2 = L > 0 ? Kxy2 / L - pi : 0;
        if (gaps == 1) row[7] = DaJC + pjc > 0 ? DaJC / (DaJC + pjc) : 0;
        row[gaps == 1 ? 8 : 6] = Da2 + pi > 0 ? Da2 / (Da2 + pi) : 0;
        const double piW = w1 * p1.Pi * (n1 - 1) / n1 + (1 - w1) * p2.Pi * (n2 - 1) / n2;
        const double piT = L > 0 ? (nn - 1) * KT / (nn * L) : 0;
        double dst = piT - piW;
        if (std::fabs(dst) < 1e-7) dst = 0;
        const double gamma = piT != 0 ? dst / piT : 0;
        if (gaps == 1) {
          row[5] = dst;
          row[6] = gamma;
        } else {
          row[5] = gamma;
        }
        const double HS = (n1 * p1.Hi + n2 * p2.Hi) / nn;
        double H0 = (1 - sx2) * (nn - 1) > 0 ? (1 - sx2) * nn / (nn - 1) : 0;
        // Takes back the nn / (nn - 1) applied one line above. The steps are kept apart because
        // collapsing them could change the last bit, and the columns are compared exactly.
        H0 = (nn - 1) * H0 / nn;
        const double HT = hm > 0 ? H0 + HS / (2 * hm) : 0;
        row[4] = HT > 0 ? 1 - HS / HT : 0;
        if (gaps == 1) {
          row[9] = L > 0 ? row[3] / L : 0;
          row[10] = L > 0 ? row[9] - pi : -pi;
        }
        pair_values.push_back(row);
      }
  }
};

// A deterministic stand-in for the test's draws.
UniformDraw Draws() {
  // The generator is shared so that copies of the returned function continue one stream, while
  // each call of Draws() starts its own. The engine and the transcription both begin with seed
  // -111295 and therefore see the same numbers.
  auto engine = std::make_shared<std::mt19937>(7);
  return [engine](std::int32_t& seed) {
    if (seed < 0) {
      engine->seed(static_cast<unsigned>(-seed));
      // Setting the seed to a positive value stops the next draw from restarting the generator.
      seed = 1;
    }
    return std::uniform_real_distribution<double>(0, 1)(*engine);
  };
}

// The transcription of a sample with its sequence stages done, drawing from Draws().
Literal LiteralOf(int gaps, double L, const SiteMatrix<std::uint8_t>& mdata, const std::vector<int>& sizes) {
  Literal lit;
  lit.gaps = gaps;
  lit.L = L;
  lit.draw = Draws();
  const long sites = mdata.Sites(), n = mdata.Sequences();
  lit.x.assign(static_cast<std::size_t>(sites + 1), std::vector<int>(static_cast<std::size_t>(n + 1), 0));
  for (long s = 1; s <= sites; ++s)
    for (long j = 1; j <= n; ++j) lit.x[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)] = mdata(s, j);
  lit.pops.resize(1);
  long b = 1;
  for (int s : sizes) {
    lit.pops.push_back(Pop{b, s});
    b += s;
  }
  // Statistics is left to the caller, since Value and Permutation need only what Stages builds.
  lit.Stages();
  return lit;
}

TEST(GeneFlowLiteralTest, RandomSamplesAgreeToTheBit) {
  std::mt19937 rng(20261216);
  const char* const alphabet[] = {"ACGT", "ACGT-?", "ACGT-?"};
  for (int sample = 0; sample < 50; ++sample) {
    const int gaps = 1 + sample % 3;
    const int npop = 2 + static_cast<int>(rng() % 5);
    std::vector<int> sizes;
    // Every fifth sample has populations of 2 to 10 sequences, the others of 2 to 5. Sizes of 2
    // are wanted, as they reach the zero weights.
    for (int i = 0; i < npop; ++i) sizes.push_back(2 + static_cast<int>(rng() % (sample % 5 == 0 ? 9 : 4)));
    const int sites = 1 + static_cast<int>(rng() % 10);
    // Two or three letters over at most ten sites make repeated haplotypes and tied distances
    // common.
    const int states = 2 + static_cast<int>(rng() % 2);
    std::vector<std::string> rows;
    for (int s : sizes)
      for (int k = 0; k < s; ++k) {
        std::string r;
        for (int j = 0; j < sites; ++j) {
          const std::string a = alphabet[gaps - 1];
          r += rng() % 7 == 0 && gaps != 1 ? a[4 + rng() % 2] : a[rng() % static_cast<unsigned>(states)];
        }
        rows.push_back(r);
      }
    const SiteMatrix<std::uint8_t> mdata = test::Matrix(rows);
    // Samples 0, 11, 22, 33 and 44 run with no sites, which exercises the guards on L.
    const double L = sample % 11 == 0 ? 0 : sites;
    const double nperm = 20;

    Literal lit = LiteralOf(gaps, L, mdata, sizes);
    lit.Statistics();
    lit.Permutation(nperm, -111295);
    lit.PairTable();

    GeneFlow_class e;
    e.Ran1 = Draws();
    PopulationArray pops = test::Populations(sizes);
    test::RecordingProgress progress;
    const std::int32_t seed = -111295;
    ASSERT_EQ(e.GENEFLOW(static_cast<std::int16_t>(gaps), L, mdata, pops, nperm, seed, progress), 0) << sample;
    SCOPED_TRACE("sample " + std::to_string(sample) + " gap mode " + std::to_string(gaps));
    for (int c = 0; c < 26; ++c) EXPECT_EQ(e.getValue(c), lit.values[c]) << e.sta2str(c);
    std::int32_t df = 0;
    EXPECT_EQ(e.getChiSqr(df), lit.chi_p);
    EXPECT_EQ(df, lit.df);
    EXPECT_EQ(e.nhap(), lit.nhap);
    for (std::size_t i = 1; i < pops.size(); ++i) {
      EXPECT_EQ(pops[i].S(), lit.pops[i].S);
      EXPECT_EQ(pops[i].Hi(), lit.pops[i].Hi);
      EXPECT_EQ(pops[i].nhap(), lit.pops[i].nhap);
      EXPECT_EQ(pops[i].Ki(), lit.pops[i].Ki);
      EXPECT_EQ(pops[i].Pi(), lit.pops[i].Pi);
      EXPECT_EQ(pops[i].PiJC(), lit.pops[i].PiJC);
    }
    for (long a = 1; a <= lit.n; ++a)
      for (long c = 1; c <= lit.n; ++c) {
        EXPECT_EQ(e.Pairs().Differences(a, c), lit.d(a, c));
        EXPECT_EQ(e.Pairs().DifferenceRank(a, c), lit.dr[a][c]);
        EXPECT_EQ(e.Pairs().LogDifferenceRank(a, c), lit.ldr[a][c]);
        EXPECT_EQ(e.Pairs().LogDifferences(a, c), lit.ld(a, c));
      }
    ASSERT_EQ(e.PermutationPValues().size(), lit.pvalues.size());
    for (std::size_t k = 0; k < lit.pvalues.size(); ++k) EXPECT_EQ(e.PermutationPValues()[k], lit.pvalues[k]) << k;
    const PopulationPairTable& t = e.PairTable();
    ASSERT_EQ(t.PopulationPairCount, static_cast<double>(lit.pair_values.size() - 1));
    for (std::size_t p = 1; p < lit.pair_values.size(); ++p)
      for (std::size_t c = 1; c < lit.pair_values[p].size(); ++c)
        EXPECT_EQ(t.PairStatistics(static_cast<long>(p), static_cast<long>(c)), lit.pair_values[p][c]) << p << "," << c;
  }
}

// A replicate's values under any reassignment, against the transcription's: samples of 70 to 150
// sequences, some sequences alike, and differences in one and in two bytes. A replicate counts its
// pairs by difference and sums the logarithms of Ks* and Zs* over the differences, not pair by
// pair: those two agree within rounding, every other value to the last bit.
TEST(GeneFlowLiteralTest, ReassignmentsAgree) {
  std::mt19937 rng(20260310);
  for (int sample = 0; sample < 6; ++sample) {
    const int gaps = 1 + sample % 3;
    const int npop = 2 + sample % 3;
    std::vector<int> sizes;
    int n = 0;
    for (int i = 0; i < npop; ++i) {
      sizes.push_back(static_cast<int>(70 / npop + rng() % 30));
      n += sizes.back();
    }
    // With 12 sites a difference fits in one byte. With 600 random sites it typically runs to
    // several hundred, beyond 255.
    const int sites = sample < 3 ? 12 : 600;
    std::vector<std::string> distinct;
    // There are fewer patterns than sequences, so drawing n rows from them is bound to repeat
    // some.
    for (int k = 0; k < n * 3 / 4; ++k) {
      std::string r;
      for (int j = 0; j < sites; ++j) r += rng() % 9 == 0 && gaps != 1 ? '-' : "ACGT"[rng() % 4];
      distinct.push_back(r);
    }
    std::vector<std::string> rows;
    for (int k = 0; k < n; ++k) rows.push_back(distinct[rng() % distinct.size()]);
    const SiteMatrix<std::uint8_t> mdata = test::Matrix(rows);

    const Literal lit = LiteralOf(gaps, sites, mdata, sizes);

    GeneFlow_class e;
    e.Ran1 = Draws();
    PopulationArray pops = test::Populations(sizes);
    test::RecordingProgress progress;
    const std::int32_t seed = -111295;
    ASSERT_EQ(e.GENEFLOW(static_cast<std::int16_t>(gaps), sites, mdata, pops, 2, seed, progress), 0) << sample;
    SCOPED_TRACE("sample " + std::to_string(sample) + " gap mode " + std::to_string(gaps));
    const std::vector<int> codes = lit.Codes();
    std::vector<long> order(static_cast<std::size_t>(n + 1));
    for (long k = 0; k <= n; ++k) order[static_cast<std::size_t>(k)] = k;
    // The first round checks the original assignment, and each later one a further shuffle of it.
    for (int round = 0; round < 4; ++round) {
      std::vector<double> values;
      e.ComputePermutedValues(codes, order, pops, values);
      ASSERT_EQ(values.size(), codes.size());
      for (std::size_t k = 0; k < codes.size(); ++k) {
        const double expected = lit.Value(codes[k], order);
        if (codes[k] == kKsStar || codes[k] == kZsStar)
          EXPECT_NEAR(values[k], expected, std::fabs(expected) * 1e-12) << e.sta2str(codes[k]);
        else
          EXPECT_EQ(values[k], expected) << e.sta2str(codes[k]);
      }
      // Slot 0 is left out of the shuffle, because sequence numbers start at 1.
      std::shuffle(order.begin() + 1, order.end(), rng);
    }
  }
}

}  // namespace
}  // namespace velmo
