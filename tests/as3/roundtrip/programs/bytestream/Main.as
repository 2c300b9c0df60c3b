package {
    import flash.display.Sprite;
    import flash.utils.ByteArray;
    import flash.utils.Endian;

    public class Main extends Sprite {
        public function Main() {
            var out:ByteArray = new ByteArray();
            out.writeInt(-2);
            out.writeShort(0x1234);
            out.endian = Endian.LITTLE_ENDIAN;
            out.writeInt(0x01020304);
            out.writeUnsignedInt(0xFFFFFFFE);
            out.writeFloat(1.5);
            out.writeDouble(-0.1);
            out.endian = Endian.BIG_ENDIAN;
            out.writeUTF("héllo");
            out.writeUTFBytes("ok!");
            out.writeByte(200);
            out.writeBoolean(true);
            trace(out.length, out.position, Packet.hex(out, 0, 12));
            out.position = 0;
            trace(out.readInt(), out.readShort().toString(16), out.bytesAvailable);
            out.endian = Endian.LITTLE_ENDIAN;
            trace(out.readInt().toString(16), out.readUnsignedInt(), out.readFloat(), out.readDouble());
            out.endian = Endian.BIG_ENDIAN;
            trace(out.readUTF(), out.readUTFBytes(3), out.readByte(), out.readBoolean(), out.bytesAvailable);
            try {
                out.readInt();
            } catch (e:Error) {
                trace("past the end", e is RangeError, e is Error);
            }

            var packet:Packet = new Packet(7, "ping");
            var encoded:ByteArray = packet.encode();
            trace(encoded.length, Packet.hex(encoded, 0, encoded.length), Packet.checksum(encoded));
            var decoded:Packet = Packet.decode(encoded);
            trace(decoded.kind, decoded.body, decoded.equals(packet));
            encoded[encoded.length - 1] ^= 0xFF;
            trace(Packet.decode(encoded) == null);
        }
    }
}

import flash.utils.ByteArray;

class Packet {
    public static const MAGIC:uint = 0xC0DE;
    public var kind:int;
    public var body:String;

    public function Packet(kind:int, body:String) {
        this.kind = kind;
        this.body = body;
    }

    public function encode():ByteArray {
        var bytes:ByteArray = new ByteArray();
        bytes.writeShort(MAGIC);
        bytes.writeByte(kind);
        bytes.writeUTF(body);
        bytes.writeByte(checksum(bytes));
        return bytes;
    }

    public function equals(other:Packet):Boolean {
        return other != null && other.kind == kind && other.body == body;
    }

    public static function decode(bytes:ByteArray):Packet {
        bytes.position = 0;
        if (bytes.readUnsignedShort() != MAGIC) {
            return null;
        }
        var kind:int = bytes.readUnsignedByte();
        var body:String = bytes.readUTF();
        var sum:uint = bytes.readUnsignedByte();
        var copy:ByteArray = new ByteArray();
        copy.writeBytes(bytes, 0, bytes.length - 1);
        return sum == checksum(copy) ? new Packet(kind, body) : null;
    }

    public static function checksum(bytes:ByteArray):uint {
        var sum:uint = 0;
        for (var i:uint = 0; i < bytes.length; i++) {
            sum = (sum + bytes[i] * (i + 1)) & 0xFF;
        }
        return sum;
    }

    public static function hex(bytes:ByteArray, from:int, count:int):String {
        var text:String = "";
        for (var i:int = from; i < from + count && i < bytes.length; i++) {
            var b:String = bytes[i].toString(16);
            text += (b.length < 2 ? "0" : "") + b;
        }
        return text;
    }
}
