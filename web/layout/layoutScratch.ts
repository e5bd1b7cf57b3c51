/**
 * Working memory of one layout, kept between calls and grown as needed: allocating a dozen typed arrays
 * per call cost more than a whole layout of a thousand topics. Every call first resets or overwrites
 * what it reads, so no result depends on an earlier call. Layouts never call out to other code while
 * running, so two never use it at once.
 */
export class LayoutScratch {
  capacity = 0;
  edgeCapacity = 0;
  // Per topic, in document order.
  width: Float64Array = new Float64Array(0);
  height: Float64Array = new Float64Array(0);
  childStart: Int32Array = new Int32Array(0);
  parentIsNull: Uint8Array = new Uint8Array(0);
  collapsed: Uint8Array = new Uint8Array(0);
  side: Uint8Array = new Uint8Array(0);
  hasManual: Uint8Array = new Uint8Array(0);
  childList: Int32Array = new Int32Array(0);
  // The run's state.
  x: Float64Array = new Float64Array(0);
  y: Float64Array = new Float64Array(0);
  claimed: Uint8Array = new Uint8Array(0);
  placed: Uint8Array = new Uint8Array(0);
  firstKid: Int32Array = new Int32Array(0);
  nextKid: Int32Array = new Int32Array(0);
  claimOrder: Int32Array = new Int32Array(0);
  queue: Int32Array = new Int32Array(0);
  // Frames of the iterative stacker.
  frameNode: Int32Array = new Int32Array(0);
  frameNext: Int32Array = new Int32Array(0);
  frameKids: Int32Array = new Int32Array(0);
  frameSlot: Float64Array = new Float64Array(0);
  frameOffset: Float64Array = new Float64Array(0);
  frameFirst: Float64Array = new Float64Array(0);
  frameLast: Float64Array = new Float64Array(0);
  /** How far a stacked topic's children still move down below where they were stacked. */
  sink: Float64Array = new Float64Array(0);
  // Ancestry of hand-placed topics.
  top: Int32Array = new Int32Array(0);
  depth: Int32Array = new Int32Array(0);
  open: Uint8Array = new Uint8Array(0);
  onPath: Uint8Array = new Uint8Array(0);
  seen: Uint8Array = new Uint8Array(0);

  ensure(count: number, edges: number): void {
    if (count > this.capacity) this.grow(Math.max(count, Math.ceil(this.capacity * 1.5), 64));
    if (edges > this.edgeCapacity) {
      this.edgeCapacity = Math.max(edges, Math.ceil(this.edgeCapacity * 1.5), 64);
      this.childList = new Int32Array(this.edgeCapacity);
    }
  }

  private grow(capacity: number): void {
    this.capacity = capacity;
    const f64 = 9;
    const i32 = 10;
    const u8 = 9;
    const buffer = new ArrayBuffer(capacity * (f64 * 8 + i32 * 4 + u8) + 8);
    let offset = 0;
    const floats = (): Float64Array => {
      const view = new Float64Array(buffer, offset, capacity);
      offset += capacity * 8;
      return view;
    };
    const ints = (length = capacity): Int32Array => {
      const view = new Int32Array(buffer, offset, length);
      offset += length * 4;
      return view;
    };
    const bytes = (): Uint8Array => {
      const view = new Uint8Array(buffer, offset, capacity);
      offset += capacity;
      return view;
    };
    this.width = floats();
    this.height = floats();
    this.x = floats();
    this.y = floats();
    this.frameSlot = floats();
    this.frameOffset = floats();
    this.frameFirst = floats();
    this.frameLast = floats();
    this.sink = floats();
    this.childStart = ints(capacity + 1);
    this.firstKid = ints();
    this.nextKid = ints();
    this.claimOrder = ints();
    this.queue = ints();
    this.frameNode = ints();
    this.frameNext = ints();
    this.frameKids = ints();
    this.top = ints();
    this.depth = ints();
    this.parentIsNull = bytes();
    this.collapsed = bytes();
    this.side = bytes();
    this.hasManual = bytes();
    this.claimed = bytes();
    this.placed = bytes();
    this.open = bytes();
    this.onPath = bytes();
    this.seen = bytes();
  }
}
