#!/usr/bin/env python3
"""The per-block pipeline of bench_block_pipeline, written the way an engineer
would write it in numpy: decode the 32-bit integer answer of three axes
(frombuffer, big-endian), rotate by the probe's matrix (a matrix product), the
magnitude B, the sample standard deviation (ddof=1) and peak-to-peak value of
all four channels, the Hann spectrum of B (rfft) and its strongest tone (argmax
with three-bin interpolation, refined by least-squares fits within four bins of
DC or half the sampling rate, the strongest other tone fitted in turn with the
tone and taken out, the interpolation kept where the tone found leaves more
around the peak than the noise further out explains), and the min/max alarm
test of the raw B samples.

It builds the same answers as bench/BlockAnswers.h and prints, per block size,
the microseconds per block (the best of several repeats, like the benchmark's
best repetition) and the values the block gave:

    n us_per_block std_b ptp_b peak_hz peak_amplitude alarm
"""
import math
import sys
import timeit

import numpy as np

SAMPLE_PERIOD = 0.0005
MATRIX = np.array([[0.999, 0.012, -0.004], [-0.011, 1.002, 0.007], [0.003, -0.006, 0.998]])
ALARM_MIN, ALARM_MAX = -20000.0, 3000.0
REST = b"25;0x00000001A2B3C4D5"


def field_blocks(n):
    base = (1200, -350, 2800)
    return [[base[a] + int(round_half_away(25.0 * math.sin(1.9 * i + a))) + (i * 7 + a) % 5 for i in range(n)]
            for a in range(3)]


def round_half_away(x):  # std::lround
    return math.floor(x + 0.5) if x >= 0 else -math.floor(-x + 0.5)


def integer_answer(blocks):
    s = bytearray()
    for block in blocks:
        while (len(s) + 8) % 4:
            s.append(0)
        s += b"#6" + b"%06d" % (4 * len(block)) + np.array(block, dtype=">i4").tobytes() + b";"
    return bytes(s + REST)


def hann(n, cache={}):
    # The periodic Hann window, made once per size as the C++ side does.
    if n not in cache:
        cache[n] = 0.5 - 0.5 * np.cos(2 * np.pi * np.arange(n) / n)
    return cache[n]


def decode(answer):
    nbytes = int(answer[2:8])
    step = (4 - (nbytes + 1) % 4) % 4 + 8
    axes, offset = [], 8
    for _ in range(3):
        axes.append(np.frombuffer(answer, dtype=">i4", count=nbytes // 4, offset=offset).astype(np.float64))
        offset += nbytes + 1 + step
    rest = answer[offset - step:]
    temperature, time_text = rest.split(b";", 1)
    timestamp = int(time_text[2:10], 16) * 4.294967296 + int(time_text[10:], 16) * 1e-9
    return np.vstack(axes), int(temperature) & 0xFFFF, timestamp


def interpolate(magnitude, k, n):
    """The tone at peak k by the Hann window's three-bin interpolation (bins above
    n/2 mirror those below: |X(k)| = |X(n - k)|), kept within 0 .. n/2."""
    left = magnitude[k - 1]
    right = magnitude[k + 1] if k + 1 < len(magnitude) else magnitude[n - k - 1]
    ratio = min(max(max(left, right) / magnitude[k], 0.5), 1.0)
    d = (2 * ratio - 1) / (ratio + 1) * (1 if right > left else -1)
    return min(max(k + d, 0), n // 2), magnitude[k] * (1 - d * d) / np.sinc(d)


def single_tone(y, dt):
    n = len(y)
    magnitude = np.abs(np.fft.rfft((y - y.mean()) * hann(n))) * 4 / n
    k = 1 + int(np.argmax(magnitude[1:]))
    frequency, amplitude = interpolate(magnitude, k, n)
    # Within four bins of DC or half the sampling rate the tone's image pulls the
    # interpolation off: fit the tone, its image and the offset to the spectrum
    # around the peak, and near DC an offset and a sine to the samples. The
    # strongest other tone is fitted in turn with the tone and taken out first.
    nyquist = n / 2
    if k <= FIT_WITHIN or nyquist - k <= FIT_WITHIN:
        interpolated = frequency, amplitude
        lo, hi = max(k - 1, 0.5), min(k + 1, nyquist - 0.5)
        other_peak_found = other_peak(magnitude, k, n)
        if other_peak_found is None:
            fitted, other = fit_spectrum(y, k, frequency, lo, hi, whitened=True), None
        else:
            fitted, other = fit_beside_other(y, k, frequency, lo, hi, other_peak_found, amplitude)
        settled = fitted is not None
        if fitted:
            frequency, amplitude = fitted[0], 2 * abs(fitted[1])
        if k <= SAMPLES_FIT_BELOW:
            fitted = fit_samples(y, k, frequency, lo, hi, known=other)
            if fitted:
                frequency, amplitude = fitted
                settled = True
        # A second tone nearer than the search for another tone looks pulls the
        # fits further than the interpolation: there the interpolation stands.
        if settled and not explains_peak(y, k, frequency, other):
            frequency, amplitude = interpolated
    return frequency / (n * dt), amplitude


FIT_WITHIN = 4
SAMPLES_FIT_BELOW = 2
OTHER_FROM = 3
OTHER_ABOVE = 1e-3
MAX_ROUNDS = 16
MISFIT_ABOVE = 60.0
ROUNDING_BELOW = 1e-12
BEYOND_FROM = 5
BEYOND_AT_LEAST = 3


def other_peak(magnitude, peak, n):
    """The largest magnitude at least OTHER_FROM bins from the peak, and where its
    fit starts, or None."""
    bins = np.arange(1, len(magnitude))
    far = bins[np.abs(bins - peak) >= OTHER_FROM]
    if len(far) == 0:
        return None
    k = int(far[np.argmax(magnitude[far])])
    right = magnitude[k + 1] if k + 1 < len(magnitude) else magnitude[n - k - 1]
    if (k > 1 and magnitude[k] < magnitude[k - 1]) or magnitude[k] < right:
        return None  # on the flank of the tone's own side lobes: no other tone
    return k, interpolate(magnitude, k, n)[0]


def fit_beside_other(y, peak, start, lo, hi, other_peak_found, amplitude):
    """The tone and the other tone, each fitted (the other with plain weights) with
    the other taken out, in turn until the tone settles: (tone, other), each
    (bin, a) of 2 Re(a exp(2 pi i bin j / n)), tone None when it cannot be
    fitted, other None when it is not taken out."""
    n = len(y)
    k, other_start = other_peak_found
    other_start = min(max(other_start, 0.5), n / 2 - 0.5)

    def fit_other(start, known, settled):
        return fit_spectrum(y, k, start, max(k - 1, 0), min(k + 1, n / 2), whitened=False, known=known,
                            settled=settled)

    def strong(o):
        return o is not None and 2 * abs(o[1]) > OTHER_ABOVE * amplitude

    other = fit_other(other_start, None, 1e-8)
    with_other = strong(other)
    tone = fit_spectrum(y, peak, start, lo, hi, whitened=True, known=other if with_other else None)
    if tone is None:
        return None, other if with_other else None
    beside = fit_other(other_start, tone, 1e-8)
    if beside is not None:
        other = beside
    if not with_other and not strong(beside):
        return tone, None
    for _ in range(MAX_ROUNDS):
        before = tone
        tone = fit_spectrum(y, peak, before[0], lo, hi, whitened=True, known=other)
        if tone is None:
            tone = before
            break
        if abs(tone[0] - before[0]) < 1e-10 and abs(tone[1] - before[1]) < 1e-10 * abs(tone[1]):
            break
        refit = fit_other(other[0], tone, 1e-10)
        if refit is None:
            break
        other = refit
    return tone, other


def hann_transform(x, n):
    """The periodic Hann window's transform sum_j w_j exp(-2 pi i j x / n), x in bins."""
    def ones(x):
        x = x - n * np.round(x / n)  # the transform of n ones is periodic in n
        s = np.sin(np.pi * x / n)
        zero = s == 0
        s = np.where(zero, 1.0, s)
        return np.where(zero, n, np.exp(-1j * np.pi * x * (n - 1) / n) * np.sin(np.pi * x) / s)
    return 0.5 * ones(x) - 0.25 * ones(x - 1) - 0.25 * ones(x + 1)


def gauss_newton(residual_and_columns, f, lo, hi, settled=1e-10):
    """Steps in f, the linear unknowns solved at each f, until the step is below
    `settled` bins; None when f leaves lo..hi or the columns are (nearly) dependent."""
    for _ in range(16):
        z, columns, model = residual_and_columns(f)
        gram = columns.T @ columns
        if np.linalg.cond(gram) > 1e12:
            return None
        theta = np.linalg.solve(gram, columns.T @ z)
        h = 1e-4
        slope = (model(f + h, theta) - model(f - h, theta)) / (2 * h)
        full = np.column_stack([slope, columns])
        move = np.linalg.lstsq(full, z - columns @ theta, rcond=None)[0][0]
        if abs(move) < settled:
            return f, theta
        step = min(max(f + min(max(move, -0.5), 0.5), lo), hi)
        if step == f:
            return None
        f = step
    return None


def tone_of(known, ks, n):
    """The windowed transform of the tone (bin, a) and its image at the bins ks."""
    f, a = known
    return a * hann_transform(ks - f, n) + np.conj(a) * hann_transform(ks + f, n)


def spectrum_model(y, peak, whitened, known):
    """The bins peak - 2 .. peak + 2 of the windowed spectrum less the known tone,
    weighed by the inverse of the correlation 6 : -4 : 1 that the window gives
    white noise in neighbouring bins (whitened) or not at all: the bins, their
    real equations, the weighed data and the weighed columns at a frequency
    (tone and image as cosine and sine, and beside DC the offset); None when they
    hold no more equations than unknowns."""
    n = len(y)
    last = n // 2
    bins = np.arange(max(peak - 2, 0), min(peak + 2, last) + 1)
    with_offset = bins[0] <= 1
    equations = 2 * len(bins) - (bins[0] == 0) - (n % 2 == 0 and bins[-1] == last)
    if equations <= 3 + with_offset:
        return None
    m = len(bins)
    correlation = sum(v * (np.eye(m, k=d) + (np.eye(m, k=-d) if d else 0)) for d, v in ((0, 6.0), (1, -4.0), (2, 1.0)))
    whiten = np.linalg.inv(np.linalg.cholesky(correlation)) if whitened else np.eye(m)
    real = lambda v: np.concatenate([v.real, v.imag])
    spectrum = np.fft.rfft(y * hann(n))[bins]
    if known is not None:
        spectrum = spectrum - tone_of(known, bins, n)
    data = real(whiten @ spectrum)
    offset = np.where(bins == 0, n / 2, np.where(bins == 1, -n / 4, 0.0))

    def columns_at(f):
        tone, image = hann_transform(bins - f, n), hann_transform(bins + f, n)
        columns = [tone + image, 1j * (tone - image)] + ([offset + 0j] if with_offset else [])
        return np.column_stack([real(whiten @ c) for c in columns])

    return bins, equations, data, columns_at


def fit_spectrum(y, peak, start, lo, hi, whitened, known=None, settled=1e-10):
    """Tone, image and (beside DC) offset fitted to the windowed spectrum's bins
    peak - 2 .. peak + 2, less the known tone (spectrum_model). Gives (bin, a) of
    the tone 2 Re(a exp(2 pi i bin j / n)), or None."""
    model = spectrum_model(y, peak, whitened, known)
    if model is None:
        return None
    _, _, data, columns_at = model
    fitted = gauss_newton(lambda f: (data, columns_at(f), lambda g, theta: columns_at(g) @ theta), start, lo, hi,
                          settled)
    if fitted is None:
        return None
    f, theta = fitted
    return f, complex(theta[0], theta[1])


def explains_peak(y, peak, f, known):
    """Whether the tone at f (amplitude, phase and offset solved there from the
    whitened bins around the peak, the known tone taken out) leaves no more in
    those bins, as a noise variance per sample, than a rounding floor or
    MISFIT_ABOVE times what the bins 5 to 9 bins further from the nearer edge
    show with both tones taken out (those within 2 of the known tone left out);
    True where fewer than BEYOND_AT_LEAST such bins remain."""
    n = len(y)
    last = n // 2
    model = spectrum_model(y, peak, True, known)
    if model is None:
        return True
    bins, equations, data, columns_at = model
    columns = columns_at(f)
    gram = columns.T @ columns
    if np.linalg.cond(gram) > 1e12:
        return True
    theta = np.linalg.solve(gram, columns.T @ data)
    free = equations - columns.shape[1] - 1
    # White noise of variance s^2 per sample leaves n s^2 / 32 in each real part of
    # a whitened bin, 3 n s^2 / 16 in each of an unweighed one.
    near = np.sum((data - columns @ theta) ** 2) / (n / 32 * free)
    a = complex(theta[0], theta[1])
    if not near > ROUNDING_BELOW * (2 * abs(a)) ** 2:
        return True
    top = last - 1 if n % 2 == 0 else last
    if peak <= last - peak:
        lo = peak + BEYOND_FROM
        hi = min(lo + 4, top)
    else:
        if peak < BEYOND_FROM + 2:
            return True
        hi = min(peak - BEYOND_FROM, top)
        lo = max(hi - 4, 2)
    ks = np.arange(lo, hi + 1)
    if known is not None:
        ks = ks[np.abs(ks - round_half_away(known[0])) > 2]
    if len(ks) < BEYOND_AT_LEAST:
        return True
    rest = np.fft.rfft(y * hann(n))[ks] - tone_of((f, a), ks, n)
    if known is not None:
        rest = rest - tone_of(known, ks, n)
    beyond = np.sum(np.abs(rest) ** 2) / (3 * n / 16 * 2 * len(ks))
    return not near > MISFIT_ABOVE * beyond


def fit_samples(y, peak, start, lo, hi, known=None):
    """An offset and a sine fitted to the samples themselves, less the known tone."""
    n = len(y)
    j = np.arange(n)
    if known is not None:
        f, a = known
        y = y - 2 * np.real(a * np.exp(2j * np.pi * f * j / n))

    def columns_at(f):
        w = 2 * np.pi * f / n
        return np.column_stack([np.cos(w * j), np.sin(w * j), np.ones(n)])

    fitted = gauss_newton(lambda f: (y, columns_at(f), lambda g, theta: columns_at(g) @ theta), start, lo, hi)
    if fitted is None:
        return None
    f, theta = fitted
    return f, np.hypot(theta[0], theta[1])


def pipeline(answer):
    xyz, temperature, timestamp = decode(answer)
    rotated = MATRIX @ xyz
    b = np.sqrt(np.sum(rotated ** 2, axis=0))
    channels = (b, rotated[0], rotated[1], rotated[2])
    std = [c.std(ddof=1) for c in channels]
    ptp = [np.ptp(c) for c in channels]
    n = len(b)
    spectrum = np.abs(np.fft.rfft(b * hann(n))) * 4 / n
    spectrum[0] /= 2
    if n % 2 == 0:
        spectrum[-1] /= 2
    frequency, amplitude = single_tone(b, SAMPLE_PERIOD)
    alarm = b.min() < ALARM_MIN or b.max() > ALARM_MAX
    return std, ptp, spectrum, frequency, amplitude, alarm, temperature, timestamp


def main(sizes):
    for n in sizes:
        answer = integer_answer(field_blocks(n))
        std, ptp, _, frequency, amplitude, alarm, _, _ = pipeline(answer)
        number = max(10, int(1e5 / (n + 200)))
        best = min(timeit.repeat(lambda: pipeline(answer), number=number, repeat=10)) / number
        print(f"{n} {best * 1e6:.3f} {std[0]:.10g} {ptp[0]:.10g} {frequency:.10g} {amplitude:.10g} {int(alarm)}")


if __name__ == "__main__":
    main([int(a) for a in sys.argv[1:]] or [25, 256, 2048, 4096])
