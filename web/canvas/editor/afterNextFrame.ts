/** A page that paints no frames (hidden) holds the task back no longer than this. */
const FRAME_WAIT_LIMIT_MS = 500;

/** Runs the task once the next frame is painted: a task queued from within the frame runs after its drawing. */
export function afterNextFrame(task: () => void): void {
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    task();
  };
  requestAnimationFrame(() => setTimeout(run, 0));
  setTimeout(run, FRAME_WAIT_LIMIT_MS);
}
