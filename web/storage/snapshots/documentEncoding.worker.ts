// The worker half of the document encoder: one job per message, answered in the order asked.
import { runEncodeJob, type EncodeReply, type EncodeRequest } from './documentEncoding';

addEventListener('message', (event: MessageEvent<EncodeRequest>) => {
  const { id, job } = event.data;
  let reply: EncodeReply;
  try {
    reply = { id, ok: true, result: runEncodeJob(job) };
  } catch (error) {
    reply = { id, ok: false, error: error instanceof Error ? error.message : String(error) };
  }
  postMessage(reply);
});
