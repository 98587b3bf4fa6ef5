// The script's i-th argument (jsarguments[0] is the script's own name), or `fallback` when the
// argument list is shorter.
function arg(i, fallback) { return i < jsarguments.length ? jsarguments[i] : fallback; }
// An argument word as text, without the leading "_" that keeps a word such as "_10" text.
function unmarked(word) { return String(word).replace(/^_/, ''); }
