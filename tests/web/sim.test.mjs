// The browser build plays the very same game: `veldane sim` under node gives byte-identical dumps
// to the desktop build on every shipped level, and identical traces, event for event.
//   node --test tests/web/sim.test.mjs
// VELDANE_WEB_SIM: the node program (default build/web/veldane.js); VELDANE_NATIVE: the desktop
// binary (default build/dev/veldane).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webSim = process.env.VELDANE_WEB_SIM || path.join(root, 'build/web/veldane.js');
const native = process.env.VELDANE_NATIVE || path.join(root, 'build/dev/veldane');
const levels = readdirSync(path.join(root, 'assets/Levels'))
  .map((f) => /^(\d+)\.json$/.exec(f))
  .filter(Boolean)
  .map((m) => Number(m[1]))
  .sort((a, b) => a - b);

const quiet = { maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'pipe'] };
const runNative = (args) => execFileSync(native, ['sim', ...args], quiet);
const runWeb = (args) =>
  execFileSync('node', ['--no-experimental-fetch', webSim, 'sim', ...args], quiet);
const run = (file, args) => new Promise((resolve, reject) => {
  execFile(file, args, { maxBuffer: 1 << 28, encoding: 'buffer' }, (err, stdout) => (err ? reject(err) : resolve(stdout)));
});
// Runs of both builds side by side, one per core (most of a run under node is starting it).
async function inParallel(jobs, work) {
  const queue = [...jobs];
  const workers = Array.from({ length: Math.max(1, os.availableParallelism?.() ?? os.cpus().length) }, async () => {
    while (queue.length) await work(queue.shift());
  });
  await Promise.all(workers);
}

function firstDifference(a, b) {
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) ++i;
  return `${i}: …${a.subarray(Math.max(0, i - 60), i + 60)}… against …${b.subarray(Math.max(0, i - 60), i + 60)}…`;
}

test('every shipped level ends in the same board, under node as on the desktop', async () => {
  assert.ok(levels.length >= 60, `shipped levels found: ${levels}`);
  const plays = levels.flatMap((level) => [7, 1234].map((seed) => ({ level, seed })));
  await inParallel(plays, async ({ level, seed }) => {
    const args = ['sim', '--level', String(level), '--seed', String(seed), '--bot', 'greedy', '--dump', '-'];
    const [want, got] = await Promise.all([run(native, args), run('node', ['--no-experimental-fetch', webSim, ...args])]);
    assert.ok(want.length > 100, `level ${level}: the desktop dump is empty`);
    assert.ok(got.equals(want), `level ${level}, seed ${seed}: the dumps differ at ${firstDifference(got, want)}`);
  });
});

test('a scripted swap and a random bot trace the same events in the same frames', () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'veldane-web-sim-'));
  try {
    for (const level of [1, 12]) {
      const args = (out) => ['--level', String(level), '--seed', '99', '--swap', '0,0,0,1', '--bot', 'random',
        '--moves', '15', '--trace', out];
      runNative(args(path.join(dir, 'native.jsonl')));
      runWeb(args(path.join(dir, 'web.jsonl')));
      const want = readFileSync(path.join(dir, 'native.jsonl'));
      const got = readFileSync(path.join(dir, 'web.jsonl'));
      assert.ok(want.toString().split('\n').length > 20, `level ${level}: the trace is too short to tell`);
      assert.ok(got.equals(want), `level ${level}: the traces differ at ${firstDifference(got, want)}`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('the command line under node answers errors as the desktop one does', () => {
  for (const args of [['--level', '999'], ['--level', '1', '--swap', '0,0,9,9'], ['--bogus']]) {
    const status = (run) => {
      try {
        run(args);
        return 0;
      } catch (e) {
        return e.status;
      }
    };
    assert.equal(status(runWeb), status(runNative), `exit status of sim ${args.join(' ')}`);
    assert.equal(status(runNative), 2);
  }
});
