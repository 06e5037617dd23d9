// A number as the program prints a weight: the stream's default
// floating-point form (C's %g with six significant digits), so a sum of
// weights (a distance, a tree's total) reads as a weight the program printed
// would: 5, -4, 0.25, 1e+06, 1.23457e+06, inf. Pure; each call costs a few
// string operations (and, on a value that ends in a 5 just past the sixth
// digit, one exact comparison in BigInt).
//
// The rounding is the C library's: to nearest, and a value exactly halfway
// goes to the even digit (1234565 is 1.23456e+06, 1234575 is 1.23458e+06).
// JavaScript's toExponential rounds such a value up, so ties are found and
// turned here.

const DIGITS = 6;

// Whether x is exactly m × 10^k (m, k integers, as BigInt and number).
function isExactly(x, m, k) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, x);
  const bits = view.getBigUint64(0);
  const biased = Number((bits >> 52n) & 0x7ffn);
  let mantissa = bits & 0xfffffffffffffn, e2 = biased - 1075;
  if (biased === 0) e2 = -1074; else mantissa |= 1n << 52n;   // subnormal, or the hidden bit
  // x = mantissa × 2^e2; compare with m × 10^k without fractions.
  let left = m, right = mantissa;
  if (k >= 0) left *= 10n ** BigInt(k); else right *= 10n ** BigInt(-k);
  if (e2 >= 0) right *= 2n ** BigInt(e2); else left *= 2n ** BigInt(-e2);
  return left === right;
}

// The six significant digits of x > 0, rounded as C rounds them, and the
// exponent of the first: { digits: '123457', exp: 6 }.
function significant(x) {
  const [mantissa, e] = x.toExponential(DIGITS - 1).split('e');
  let digits = mantissa.replace('.', ''), exp = Number(e);
  const [seven, e7] = x.toExponential(DIGITS).split('e');
  if (seven.endsWith('5')) {
    const m7 = BigInt(seven.replace('.', '')), k = Number(e7) - DIGITS;
    if (isExactly(x, m7, k)) {
      const down = m7 / 10n;   // a tie: keep the even one of down and down + 1
      if (down % 2n === 0n) { digits = String(down); exp = Number(e7); }
    }
  }
  return { digits, exp };
}

const trimZeros = (s) => (s.includes('.') ? s.replace(/0+$/, '').replace(/\.$/, '') : s);

export function numberText(x) {
  if (Number.isNaN(x)) return 'nan';
  if (x === Infinity) return 'inf';
  if (x === -Infinity) return '-inf';
  if (x === 0) return Object.is(x, -0) ? '-0' : '0';
  const sign = x < 0 ? '-' : '';
  const { digits, exp } = significant(Math.abs(x));
  if (exp < -4 || exp >= DIGITS) {
    const e = `${exp < 0 ? '-' : '+'}${String(Math.abs(exp)).padStart(2, '0')}`;
    return `${sign}${trimZeros(`${digits[0]}.${digits.slice(1)}`)}e${e}`;
  }
  const fixed = exp >= 0 ? `${digits.slice(0, exp + 1)}.${digits.slice(exp + 1)}` : `0.${'0'.repeat(-exp - 1)}${digits}`;
  return sign + trimZeros(fixed);
}
