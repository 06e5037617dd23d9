// Weights as the program writes them: C's %g, six significant digits,
// rounded half to even on the exact binary value (5, -4, 1e+06, 1.23457e+06).

const PRECISION = 6;

// The exact decimal value of a finite, non-zero |x| as { digits, scale }:
// |x| = digits × 10^-scale, digits without leading zeros. Every double is
// m × 2^p, and 2^-p = 5^p / 10^p, so the digits are those of m × 5^p.
function exactDecimal(x) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, Math.abs(x));
  const bits = view.getBigUint64(0);
  const biased = Number(bits >> 52n);
  const fraction = bits & ((1n << 52n) - 1n);
  const mantissa = biased === 0 ? fraction : fraction | (1n << 52n);
  const power = (biased === 0 ? 1 : biased) - 1075;   // |x| = mantissa × 2^power
  if (power >= 0) return { digits: (mantissa << BigInt(power)).toString(), scale: 0 };
  return { digits: (mantissa * 5n ** BigInt(-power)).toString(), scale: -power };
}

// Rounds a digit string to n significant digits, half to even.
// Returns { digits (exactly n long), carried (true when it became 10^n) }.
function roundDigits(digits, n) {
  if (digits.length <= n) return { digits: digits.padEnd(n, '0'), carried: false };
  const kept = digits.slice(0, n), rest = digits.slice(n);
  const tie = rest[0] === '5' && /^0*$/.test(rest.slice(1));
  const up = rest[0] > '5' || (rest[0] === '5' && !tie) || (tie && Number(kept[n - 1]) % 2 === 1);
  if (!up) return { digits: kept, carried: false };
  const next = (BigInt(kept) + 1n).toString();
  return next.length > n ? { digits: next.slice(0, n), carried: true } : { digits: next, carried: false };
}

// Returns the text printf("%g", x) writes for the number x.
export function printG(x) {
  if (Number.isNaN(x)) return 'nan';
  if (!Number.isFinite(x)) return x > 0 ? 'inf' : '-inf';
  if (x === 0) return Object.is(x, -0) ? '-0' : '0';
  const sign = x < 0 ? '-' : '';
  const { digits, scale } = exactDecimal(x);
  const rounded = roundDigits(digits, PRECISION);
  const exponent = digits.length - 1 - scale + (rounded.carried ? 1 : 0);
  const sig = rounded.digits.replace(/0+$/, '');
  if (exponent < -4 || exponent >= PRECISION) {
    const mantissa = sig.length > 1 ? `${sig[0]}.${sig.slice(1)}` : sig;
    const e = String(Math.abs(exponent)).padStart(2, '0');
    return `${sign}${mantissa}e${exponent < 0 ? '-' : '+'}${e}`;
  }
  if (exponent < 0) return `${sign}0.${'0'.repeat(-exponent - 1)}${sig}`;
  const whole = sig.slice(0, exponent + 1).padEnd(exponent + 1, '0');
  const fraction = sig.slice(exponent + 1);
  return sign + whole + (fraction ? `.${fraction}` : '');
}
