// The store in the browser: a reload keeps it, and a tab that goes away while the store is being
// written loses at most that flush, never the store.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {openGame} from './harness.mjs';
import {SOURCE_DIR, errors, skipUnlessReady, start} from './setup.mjs';

skipUnlessReady();
const steps = path.join(SOURCE_DIR, 'tests/playthrough/steps');
const LOCKED_LEG = [570, 383];  // its tap asks for the rewarded video, which pays out at once here
let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

// The keys the leg's reward stored (true now, not before).
function unlockedKeys(before, after) {
  return Object.keys(after.store).filter((k) => after.store[k] === true && before.store[k] !== true);
}

test('a reload keeps the store: the leg unlocked by the video stays unlocked', async () => {
  const game = await openGame(env.browser, env.url);
  await game.runScript(path.join(steps, 'front.txt'));
  const locked = await game.dump();
  await game.tap(...LOCKED_LEG);
  await game.wait(0.5);
  const rewarded = await game.dump();
  const unlocked = unlockedKeys(locked, rewarded);
  assert.ok(unlocked.length >= 1, 'the reward stored no key');
  assert.ok(rewarded.journal.some((j) => j.operation === 'showVideoAd'), 'the video was not asked for');
  await game.page.evaluate(() => Module.korvalinStorageIdle());

  await openGame(env.browser, env.url, {page: game.page});  // a reload of the same tab
  await game.wait(0.5);
  const reloaded = await game.dump();
  for (const key of unlocked) assert.equal(reloaded.store[key], true, `${key} was lost`);
  for (const [key, value] of Object.entries(rewarded.store))
    assert.deepEqual(reloaded.store[key], value, `${key} changed over the reload`);
  await game.page.close();
});

// The tab is closed, or its renderer killed, while the reward's flush is on its way into IndexedDB:
// a read of the page's own, kept going, holds the files' object store, so the flush's transaction
// waits behind it and the end lands before it commits. Each case has a browser of its own, so its
// store starts empty.
for (const [how, end] of [
  ['closed', (game) => game.page.close({runBeforeUnload: false})],
  // Page.crash answers nothing once the renderer is gone; the page reports the crash.
  ['killed', (game) => new Promise((resolve) => {
    game.page.once('error', resolve);
    game.cdp.send('Page.crash').catch(() => {});
  }).then(() => game.page.close())],
]) {
  test(`a tab ${how} while the store is written loses that flush alone, and the store opens`, async () => {
    const local = await start();
    try {
      const game = await openGame(local.browser, local.url);
      await game.runScript(path.join(steps, 'front.txt'));
      await game.page.evaluate(() => Module.korvalinStorageIdle());
      const earlier = await game.dump();
      assert.ok(Object.keys(earlier.store).length >= 1, 'the first visit stored nothing to keep');

      await game.page.evaluate(() => {
        const files = KorvalinStorage.db.transaction('files', 'readwrite').objectStore('files');
        const again = () => { files.count().onsuccess = again; };
        again();
      });
      await game.tap(...LOCKED_LEG);
      await game.wait(0.5);
      const reward = unlockedKeys(earlier, await game.dump());
      assert.ok(reward.length >= 1, 'the reward stored no key');
      // Real time for the flush to go through, were it not held.
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.ok(await game.page.evaluate(() => KorvalinStorage.inFlight) >= 1, 'no write was on its way');
      await end(game);

      const again = await openGame(local.browser, local.url);
      await again.wait(3.5);
      const reopened = await again.dump();
      assert.equal(reopened.screen_class, 'MainScreen');
      for (const [key, value] of Object.entries(earlier.store))
        assert.deepEqual(reopened.store[key], value, `${key} was lost or changed`);
      for (const key of reward) assert.notEqual(reopened.store[key], true, `${key} came back from the lost flush`);
      assert.deepEqual(again.console.filter((m) => /STORE|did not keep/.test(m.text)).map((m) => m.text), []);
      assert.deepEqual(errors(again), []);
    } finally {
      await local.close();
    }
  });
}
