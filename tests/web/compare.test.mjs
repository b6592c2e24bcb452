// The page draws what the native build draws: the same script of touches (data/compare.txt) played in
// the page and in the native headless runner, seed 1, every frame 1/60 s, gives the same screens.
// WebGL (SwiftShader) and llvmpipe round a little differently (on these screens 1 to 10 % of the
// pixels are off by one or two, 0.001 % by more than 8), so a pixel counts as different past 16 of 255
// in a channel, and at most 0.1 % of a screen's pixels may differ.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {openGame, pixelDifference} from './harness.mjs';
import {DATA_DIR, skipUnlessReady, start} from './setup.mjs';

skipUnlessReady();
const native = process.env.KORVALIN_NATIVE;
const script = path.join(DATA_DIR, 'compare.txt');
const kThreshold = 16, kMaxDiffering = 0.001;
let env, dir;
before(async () => {
  env = await start();
  dir = mkdtempSync(path.join(os.tmpdir(), 'korvalin-web-compare-'));
});
after(async () => {
  await env.close();
  rmSync(dir, {recursive: true, force: true});
});

test('the canvas after a script of touches matches the native headless screenshots', {skip: !native && 'KORVALIN_NATIVE is not set'}, async () => {
  execFileSync(native, ['--headless', '--mute', '--seed', '1', '--data-dir', path.join(dir, 'data'), '--script', script],
               {cwd: dir, env: {...process.env, SDL_VIDEODRIVER: 'offscreen'}, stdio: 'ignore'});
  const game = await openGame(env.browser, env.url);
  const shots = {};
  await game.runScript(script, {onShot: async (name) => { shots[name] = await game.screenshot(); }});
  assert.deepEqual(Object.keys(shots), ['main.png', 'selection.png', 'room.png']);
  for (const [name, png] of Object.entries(shots)) {
    const share = await pixelDifference(env.browser, png, readFileSync(path.join(dir, name)), kThreshold);
    console.log(`${name}: ${(100 * share).toFixed(2)} % of the pixels differ`);
    assert.ok(share <= kMaxDiffering, `${name}: ${(100 * share).toFixed(2)} % of the pixels differ`);
  }
  await game.page.close();
});
