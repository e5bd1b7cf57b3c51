// The worker half of the copy makers: one copy per message, answered in one message.
import { copyInWorker, type CopyRequest } from './copyInWorker';

addEventListener('message', (event: MessageEvent<CopyRequest>) => {
  void copyInWorker(event.data).then((reply) => postMessage(reply));
});
