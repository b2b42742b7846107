import { LorePage } from "@/web/story-bible";

export default function Page() {
  return <LorePage />;
}
