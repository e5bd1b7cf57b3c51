// The worker half of the copy makers: one copy per message, answered in one message, in the order asked, so
// a worker holds one decoded picture at a time.
import { copyInWorker, type CopyRequest, type CopyWorkerReady } from './copyInWorker';

let last: Promise<unknown> = Promise.resolve();

postMessage({ ready: true } satisfies CopyWorkerReady);

addEventListener('message', (event: MessageEvent<CopyRequest>) => {
  last = last.then(() => copyInWorker(event.data)).then((reply) => postMessage(reply));
});
