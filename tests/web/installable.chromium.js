// The page installs as an app: Chromium's own installability check finds no
// fault; the manifest names the game, opens it standalone in landscape on
// the page's own dark background, and its icons are there at the sizes it
// says, a maskable one among them, opaque to the corners.
'use strict';
const { run, clock } = require('./lib/harness');
const { builtWorker, untilKept } = require('./lib/keeping');

run(async (t) => {
  const server = await t.serve(t.site);
  const page = await t.open(t.browser, server.url);
  await clock.idle(page);
  const worker = builtWorker(t.site);
  await untilKept(page, worker.version, worker.files);

  const cdp = await page.raw.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  t.check(installabilityErrors.length === 0, `Chromium finds it not installable: ${JSON.stringify(installabilityErrors)}`);
  const { data, errors } = await cdp.send('Page.getAppManifest');
  t.check(errors.length === 0, `the manifest has faults: ${JSON.stringify(errors)}`);

  const manifest = JSON.parse(data);
  const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  const hex = (css) => '#' + css.match(/\d+/g).slice(0, 3).map((v) => Number(v).toString(16).padStart(2, '0')).join('');
  const theme = await page.evaluate(() => document.querySelector('meta[name="theme-color"]').content);
  for (const [field, want] of [['name', 'Kelda'], ['display', 'standalone'], ['orientation', 'landscape'],
                               ['background_color', hex(background)], ['theme_color', hex(background)]])
    t.check(manifest[field] === want, `the manifest's ${field} is ${manifest[field]}, not ${want}`);
  t.check(theme === hex(background), `the page's theme colour ${theme} is not its background ${hex(background)}`);

  const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height), g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return { ...icon, size: `${bitmap.width}x${bitmap.height}`, corner: g.getImageData(0, 0, 1, 1).data[3] };
  })), manifest.icons);
  for (const icon of icons) t.check(icon.size === icon.sizes, `${icon.src} is ${icon.size}, not ${icon.sizes}`);
  for (const size of ['192x192', '512x512'])
    t.check(icons.some((i) => i.sizes === size && (i.purpose || 'any').includes('any')), `no icon at ${size}`);
  const maskable = icons.filter((i) => (i.purpose || '').includes('maskable'));
  t.check(maskable.length > 0, 'no maskable icon');
  for (const icon of maskable) t.check(icon.corner === 255, `the maskable ${icon.src} is not opaque to its corners`);
  await t.clean(page, 'the installable page');
  await server.close();
});
