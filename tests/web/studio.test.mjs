// Two real fingers in the page pinch a sticker in the studio larger, as on a tablet. The studio is
// reached by playing the second patient through the treatment room into the second room and its
// paint button, with touches made in the page (quick); the sticker and the pinch are the browser's
// own touch input. Then the save button offers the picture as a download.
import assert from 'node:assert/strict';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {openGame} from './harness.mjs';
import {SOURCE_DIR, errors, skipUnlessReady, start} from './setup.mjs';

skipUnlessReady();
let env, game;
before(async () => { env = await start(); });
after(async () => {
  if (game) await game.page.close();
  await env.close();
});

// The stickers on the picture near (x, y) (the strips' buttons show the same pictures elsewhere).
function stickersAt(dump, x, y) {
  const found = [];
  const walk = (n) => {
    if (n.picture && /Clip_Art/.test(n.picture) && Math.hypot(n.x - x, n.y - y) < 2) found.push(n);
    n.children.forEach(walk);
  };
  walk(dump.scene);
  return found;
}

test('two fingers pinch a sticker in the studio to twice its size', async () => {
  game = await openGame(env.browser, env.url);
  await game.playScriptInPage(path.join(SOURCE_DIR, 'tests/soak/from_studio.txt'));
  assert.equal((await game.dump()).screen_class, 'Design');
  await game.tap(384, 65);  // the first sticker strip
  await game.wait(0.6);
  await game.tap(113, 190);  // its first sticker, which lands at (370, 450)
  await game.wait(0.6);
  const [x, y] = [370, 450];
  const placed = stickersAt(await game.dump(), x, y);
  assert.equal(placed.length, 1, 'no sticker landed');
  const before = placed[0];
  const a = (before.box[2] / before.scaleX) * 0.25;  // inside the sticker

  await game.down(0, x - a, y);
  await game.down(1, x + a, y);
  await game.waitForFrames(1);
  await game.move([[0, x - 2 * a, y], [1, x + 2 * a, y]]);  // twice as far apart
  await game.waitForFrames(1);
  await game.up(1);
  await game.up(0);
  await game.waitForFrames(1);
  const after = stickersAt(await game.dump(), x, y)[0];
  assert.ok(after, 'the sticker left its place');
  // Touches come in whole CSS pixels, so the fingers' distance is known to a pixel or so.
  assert.ok(Math.abs(after.scaleX - 2 * before.scaleX) < 0.05, `scale ${before.scaleX} -> ${after.scaleX}`);
  assert.deepEqual(errors(game), []);
});

test('the save button offers the studio picture as a download', async () => {
  assert.ok(game, 'the studio was not reached');
  const downloads = mkdtempSync(path.join(os.tmpdir(), 'korvalin-web-download-'));
  try {
    const browserCdp = await env.browser.target().createCDPSession();
    await browserCdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await game.tap(176, 960);  // the save button, top left
    await game.wait(0.5);
    let files = [];
    for (let i = 0; i < 50 && !files.length; ++i) {
      files = readdirSync(downloads).filter((f) => /^Korvalin \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.png$/.test(f));
      if (!files.length) await new Promise((r) => setTimeout(r, 100));
    }
    assert.equal(files.length, 1, `downloads: ${readdirSync(downloads)}`);
    const png = readFileSync(path.join(downloads, files[0]));
    assert.deepEqual([...png.subarray(1, 4)], [0x50, 0x4e, 0x47]);  // "PNG"
    assert.ok(game.console.some((m) => m.text.includes('STUDIO: picture saved as Korvalin')));
    assert.deepEqual(errors(game), []);
  } finally {
    rmSync(downloads, {recursive: true, force: true});
  }
});
